#include "modes/modes_registration.hpp"

#include "modes/two_vexler/two_player_song_detail.hpp"

namespace nf {

void RegisterModeComponents() {
    ComponentRegistry::Register<TwoVexlerSongUIDetail>("TwoVexlerSongUIDetail");
    ComponentRegistry::Register<TwoVexlerSongUI>("TwoVexlerSongUI");
}

}  // namespace nf
