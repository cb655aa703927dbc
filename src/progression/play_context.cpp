/*
 * Returns the existing play context, or creates one over the packaged song list.
 */
#include "progression/play_context.hpp"

#include "music/song_catalog.hpp"

namespace nf {

LevelController& OpenPlayContext() {
    if (LevelController* lc = LevelController::ins()) return *lc;
    return LevelController::Create(music::LoadPackagedSongList());
}

}  // namespace nf
