/*
 * Connects the activity classes to the rest of the game through names and one hook. A single
 * function registers the component classes by type name, then the button operations by operation
 * name, and last sets the callback that carries stage action events to the activity bus. It keeps
 * no state of its own: everything goes into the registries and the hook.
 */
#include "activity/activity_registration.hpp"

#include "activity/achievement_screens.hpp"
#include "activity/challenge_play.hpp"
#include "activity/challenge_screens.hpp"
#include "activity/game_activity_center.hpp"
#include "activity/live_event.hpp"
#include "engine/anim/named_ops.hpp"
#include "engine/core/fields.hpp"
#include "music/animation_tool.hpp"

namespace nf {

void RegisterActivityComponents() {
    // Each string is the key the class is registered under and is separate from the C++ name, so
    // renaming a class does not change its key.
    ComponentRegistry::Register<AchievementEventHandler>("AchievementEventHandler");
    ComponentRegistry::Register<AchievementNotificationController>("AchievementNotificationController");
    ComponentRegistry::Register<AchievementNotificationItemController>("AchievementNotificationItemController");
    ComponentRegistry::Register<AchievementListController>("AchievementListController");
    ComponentRegistry::Register<AchievementItemController>("AchievementItemController");
    ComponentRegistry::Register<AchievementCenterController>("AchievementCenterController");
    ComponentRegistry::Register<ChallengeEventHandler>("ChallengeEventHandler");
    ComponentRegistry::Register<ChallengeGameLiveUpdate>("ChallengeGameLiveUpdate");
    ComponentRegistry::Register<ChallengeController>("ChallengeController");
    ComponentRegistry::Register<ChallengeItemController>("ChallengeItemController");
    ComponentRegistry::Register<ChallengeAchievementItemController>("ChallengeAchievementItemController");
    ComponentRegistry::Register<ChallengeAchievementDetail>("ChallengeAchievementDetail");
    ComponentRegistry::Register<EventController>("EventController");
    ComponentRegistry::Register<WeekEventItem>("WeekEventItem");
    // The operations the screens' buttons name in the scene files.
    using Ops = NamedOperations<Component>;
    Ops::Register<AchievementCenterController>("ShowAchievementList", &AchievementCenterController::ShowAchievementList);
    // ChallengeController registers a "Hide" as well, so the template argument matters as much as
    // the string: it says which component class the method belongs to.
    Ops::Register<AchievementNotificationController>("Hide", &AchievementNotificationController::Hide);
    Ops::Register<ChallengeAchievementItemController>("OnClick", &ChallengeAchievementItemController::OnClick);
    Ops::Register<ChallengeAchievementDetail>("OnPlayButtonClicked", &ChallengeAchievementDetail::OnPlayButtonClicked);
    Ops::Register<ChallengeController>("Hide", &ChallengeController::Hide);
    Ops::Register<EventController>("OnNextClicked", &EventController::OnNextClicked);
    Ops::Register<EventController>("OnQuitClicked", &EventController::OnQuitClicked);
    // The lambda captures nothing and fetches the bus at each call, so it relies on no object that
    // was alive at registration.
    AnimationToolHooks::fireActionEvent = [](const std::string& eventId) {
        GameActivityCenter::Instance().PushActivity(std::make_shared<ActionEventActivity>(ActionEvent{eventId}));
    };
}

}  // namespace nf
