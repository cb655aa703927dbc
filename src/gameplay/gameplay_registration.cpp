/*
 * Makes the round's code reachable from scene data by two kinds of names: component types, which
 * ComponentRegistry ties to C++ classes, and button handlers, which NamedOperations ties to member
 * functions. RegisterGameplay does both for the round itself, and RegisterRoundAndBelow wraps it
 * with the registrations of the other groups the play scene draws on. These calls have to come
 * before a scene that uses the names is loaded.
 */
#include "gameplay/gameplay_registration.hpp"

#include "engine/anim/named_ops.hpp"
#include "foundation/foundation_registration.hpp"
#include "gameplay/boost_effect_state.hpp"
#include "gameplay/box_base.hpp"
#include "gameplay/dialog.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/game_over_controller.hpp"
#include "gameplay/game_ui.hpp"
#include "gameplay/image_animate.hpp"
#include "gameplay/in_game_animation_control.hpp"
#include "gameplay/round_widgets.hpp"
#include "gameplay/text_animation.hpp"
#include "gameplay/lane_key_binder.hpp"
#include "gameplay/lucky_item_manager.hpp"
#include "gameplay/result_screens.hpp"
#include "gameplay/triggers.hpp"
#include "gameplay/revive_screens.hpp"
#include "gameplay/tutorial_controller.hpp"
#include "music/music_components.hpp"
#include "music/sound_registration.hpp"
#include "progression/progression_registration.hpp"

namespace nf::gameplay {
namespace {

// The buttons of the round's screens call these by name from the play scene.
void RegisterScreenButtons() {
    using Ops = NamedOperations<Component>;
    Ops::Register<GameUI>("OnPauseButtonClick", &GameUI::OnPauseButtonClick);
    Ops::Register<GameUI>("OnPauseScreenPlayButtonClick", &GameUI::OnPauseScreenPlayButtonClick);
    Ops::Register<GameUI>("OnPauseScreenExitButtonClick", &GameUI::OnPauseScreenExitButtonClick);
    Ops::Register<GameUI>("OnBtnHomeClick", &GameUI::OnBtnHomeClick);
    // Replay is bound to GameUI rather than to GameOverController's method of the same name, so
    // the press passes through the leaving_ check that Home also uses.
    Ops::Register<GameUI>("OnBtnReplayClick", &GameUI::OnBtnReplayClick);
    Ops::Register<ReplayGame>("ShowAdsRewardToRevival", &ReplayGame::ShowAdsRewardToRevival);
    Ops::Register<ReplayGame>("FreeRevival", &ReplayGame::FreeRevival);
    Ops::Register<ReplayGame>("Skip", &ReplayGame::Skip);
    // Skip is bound for two classes, here and for ReplayGame above, and the template argument
    // tells them apart. A handler name therefore has to be read together with its component type.
    Ops::Register<RewardFullAutoShow>("Skip", &RewardFullAutoShow::Skip);
    Ops::Register<GameOverController>("OnClickBtnUnlockAndReplay", &GameOverController::OnClickBtnUnlockAndReplay);
    Ops::Register<GameOverController>("OnBoostOfferContinue", &GameOverController::OnBoostOfferContinue);
    Ops::Register<JMBGameResult>("OnClickBtnHome", &JMBGameResult::OnClickBtnHome);
    Ops::Register<JMBGameResult>("OnClickBtnNext", &JMBGameResult::OnClickBtnNext);
    Ops::Register<JMBGameResult>("OnClickBtnReplay", &JMBGameResult::OnClickBtnReplay);
    Ops::Register<JMBGameResult>("OnClickBtnUnlockAndNext", &JMBGameResult::OnClickBtnUnlockAndNext);
    Ops::Register<JMBGameResult>("OnClickBtnUnlockAndReplay", &JMBGameResult::OnClickBtnUnlockAndReplay);
    Ops::Register<JMBWeekClear>("OnClickContinue", &JMBWeekClear::OnClickContinue);
    Ops::Register<Dialog>("OnSkip", &Dialog::OnSkip);
}

}  // namespace

void RegisterGameplay() {
    // Handlers and types are registered together because a scene button needs both: the component
    // that is its target and the function to call on it.
    RegisterScreenButtons();
    // The strings are the names scenes use, so renaming a C++ class must leave its string as it
    // is, and a new component of the round needs a line here before a scene can name it.
    ComponentRegistry::Register<GameController>("GameController");
    ComponentRegistry::Register<GameUI>("GameUI");
    ComponentRegistry::Register<GameOverController>("GameOverController");
    ComponentRegistry::Register<ReplayGame>("ReplayGame");
    ComponentRegistry::Register<RewardFullAutoShow>("RewardFullAutoShow");
    ComponentRegistry::Register<TutorialController>("TutorialController");
    ComponentRegistry::Register<LuckyItemManager>("LuckyItemManager");
    ComponentRegistry::Register<LuckyItemController>("LuckyItemController");
    ComponentRegistry::Register<LuckyItem>("LuckyItem");
    ComponentRegistry::Register<LaneKeyBinder>("LaneKeyBinder");
    ComponentRegistry::Register<JMBGameResult>("JMBGameResult");
    ComponentRegistry::Register<JMBWeekClear>("JMBWeekClear");
    ComponentRegistry::Register<Dialog>("Dialog");
    ComponentRegistry::Register<BoostItem>("BoostItem");
    ComponentRegistry::Register<ImageAnimate>("ImageAnimate");
    ComponentRegistry::Register<InGameAnimationControl>("InGameAnimationControl");
    ComponentRegistry::Register<TextAnimation>("TextAnimation");
    ComponentRegistry::Register<GameCounter>("GameCounter");
    ComponentRegistry::Register<ShakeRandom>("ShakeRandom");
    ComponentRegistry::Register<ColliderDetector>("ColliderDetector");
}

void RegisterRoundAndBelow() {
    RegisterFoundationComponents();
    RegisterGameplayBoxComponents();
    // Goes through RegisterGameplay rather than a list of its own, so the button handlers are
    // registered along with the types.
    RegisterGameplay();
    RegisterSoundAndStageComponents();
    RegisterMusicComponents();
    RegisterProgressionComponents();
    RegisterTriggerComponents();
}

}  // namespace nf::gameplay
