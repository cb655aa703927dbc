#include "modes/two_vexler/two_vexler_song_ui.hpp"

#include "progression/level_controller.hpp"

namespace nf {

void TwoVexlerSongUI::StartPlaySong() {
    LevelController::GetOrCreate().StartGame(GameMode::TwoVexler, song.id, false);
    LevelController::LoadPlayScene();
}

}  // namespace nf
