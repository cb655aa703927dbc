#include "modes/two_vexler/two_vexler_song_ui.hpp"

#include "engine/core/scene.hpp"
#include "foundation/level_controller.hpp"

namespace nf {

void TwoVexlerSongUI::StartPlaySong() {
    LevelController* lc = LevelController::ins();
    if (!lc) lc = &LevelController::Create();
    lc->StartGame(GameMode::TwoVexler, song.id, false);
    SceneManager::LoadScene(LevelController::GetSceneGameName());
}

}  // namespace nf
