/*
 * Starts the cell's song by filling in the play context before the play scene loads.
 */
#include "modes/two_vexler/two_vexler_song_ui.hpp"

#include "engine/core/scene.hpp"
#include "progression/play_context.hpp"

namespace nf {

void TwoVexlerSongUI::StartPlaySong() {
    OpenPlayContext().StartGame(GameMode::TwoVexler, song.id, false);
    LevelController::LoadPlayScene();
}

}  // namespace nf
