#include "gameplay/gameplay_registration.hpp"

#include "foundation/foundation_registration.hpp"
#include "gameplay/box_base.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/game_over_controller.hpp"
#include "gameplay/game_ui.hpp"
#include "gameplay/lane_key_binder.hpp"
#include "gameplay/lucky_item_manager.hpp"
#include "gameplay/tutorial_controller.hpp"
#include "music/music_components.hpp"
#include "music/sound_registration.hpp"
#include "progression/progression_registration.hpp"

namespace nf::gameplay {

void RegisterGameplay() {
    ComponentRegistry::Register<GameController>("GameController");
    ComponentRegistry::Register<GameUI>("GameUI");
    ComponentRegistry::Register<GameOverController>("GameOverController");
    ComponentRegistry::Register<TutorialController>("TutorialController");
    ComponentRegistry::Register<LuckyItemManager>("LuckyItemManager");
    ComponentRegistry::Register<LaneKeyBinder>("LaneKeyBinder");
}

void RegisterRoundAndBelow() {
    RegisterFoundationComponents();
    RegisterGameplayBoxComponents();
    RegisterGameplay();
    RegisterSoundAndStageComponents();
    RegisterMusicComponents();
    RegisterProgressionComponents();
}

}  // namespace nf::gameplay
