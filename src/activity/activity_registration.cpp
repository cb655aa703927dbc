#include "activity/activity_registration.hpp"

#include "activity/achievement_screens.hpp"
#include "activity/challenge_play.hpp"
#include "activity/challenge_screens.hpp"
#include "activity/game_activity_center.hpp"
#include "activity/live_event.hpp"
#include "engine/core/fields.hpp"
#include "music/animation_tool.hpp"

namespace nf {

void RegisterActivityComponents() {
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
    AnimationToolHooks::fireActionEvent = [](const std::string& eventId) {
        GameActivityCenter::Instance().PushActivity(std::make_shared<ActionEventActivity>(ActionEvent{eventId}));
    };
}

}  // namespace nf
