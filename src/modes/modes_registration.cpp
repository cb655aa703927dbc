#include "modes/modes_registration.hpp"

#include "modes/character_test/character_test_simulator_game_controller.hpp"
#include "modes/note_up/dtu_game_controller.hpp"
#include "modes/shooting/shotting_game_controller.hpp"
#include "modes/text_game/text_game_controller.hpp"
#include "modes/text_game/time_count_down.hpp"
#include "modes/two_vexler/two_player_song_detail.hpp"
#include "modes/two_vexler/two_vexler_game_controller.hpp"
#include "modes/two_vexler/two_vexler_game_result.hpp"
#include "modes/two_vexler/two_side_key_binder.hpp"
#include "modes/two_vexler/two_vexler_health_bar.hpp"
#include "music/animation_tool.hpp"
#include "progression/gun_controller.hpp"

namespace nf {

void RegisterModeComponents() {
    ComponentRegistry::Register<TwoVexlerSongUIDetail>("TwoVexlerSongUIDetail");
    ComponentRegistry::Register<TwoVexlerSongUI>("TwoVexlerSongUI");
    ComponentRegistry::Register<TwoVexlerGameController>("TwoVexlerGameController");
    ComponentRegistry::Register<TwoVexlerHealthBar>("TwoVexlerHealthBar");
    ComponentRegistry::Register<TwoVexlerGameResult>("TwoVexlerGameResult");
    ComponentRegistry::Register<TwoSideKeyBinder>("TwoSideKeyBinder");
    ComponentRegistry::Register<DTUGameController>("DTUGameController");
    ComponentRegistry::Register<ShottingGameController>("ShottingGameController");
    ComponentRegistry::Register<GunController>("GunController");
    ComponentRegistry::Register<CharacterTestSimulatorGameController>("CharacterTestSimulatorGameController");
    ComponentRegistry::Register<TextGameController>("TextGameController");
    ComponentRegistry::Register<TimeCountDown>("TimeCountDown");
    ComponentRegistry::Register<OnTapSprite>("OnTapSprite");
    // A stage's animation event starts the letter game of the scene, when it has one.
    AnimationToolHooks::showTextGame = [](int limit) {
        TextGameController* game = TextGameController::ins();
        if (!game) return false;
        game->Play(limit);
        return true;
    };
}

}  // namespace nf
