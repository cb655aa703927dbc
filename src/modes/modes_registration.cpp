/*
 * Ties three component types to the strings they are looked up by, so each string must match the
 * name used in scene files.
 */
#include "modes/modes_registration.hpp"

#include "modes/pad_leaps/pad_leaps_game_controller.hpp"
#include "modes/two_vexler/two_player_song_detail.hpp"

namespace nf {

void RegisterModeComponents() {
    ComponentRegistry::Register<TwoVexlerSongUIDetail>("TwoVexlerSongUIDetail");
    ComponentRegistry::Register<TwoVexlerSongUI>("TwoVexlerSongUI");
    ComponentRegistry::Register<padleaps::PadLeapsGameController>("PadLeapsGameController");
}

}  // namespace nf
