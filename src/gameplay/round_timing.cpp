/*
 * Derives due times and box heights from one shared delay sum, so a change to any delay moves both
 * alike.
 */
#include "gameplay/round_timing.hpp"

#include <cmath>

#include "foundation/game_constants.hpp"
#include "foundation/setting_store.hpp"

namespace nf::round_timing {

float NoteDelay() {
    // The player's setting is divided down to seconds: 250 adds 0.25.
    return GameConstants::MUSIC_DELAY_TIME + GameConstants::NOTE_DELAY_TIME +
           SettingStore::timeNoteDelay() / 1000.0f;
}

float DueMusicTime(float noteStart) { return noteStart + NoteDelay(); }

float NoteTimeOffset(float containerTime, float spawnTime) { return containerTime - spawnTime + NoteDelay(); }

float BoxLocalY(bool upward, float spawnY, float noteTimeOffset, float noteStart, float boxSpeed, float sizeY) {
    const float travel = (noteTimeOffset + noteStart) * boxSpeed;
    // With spawnY 5 and travel 8, a downward box sits at 13, an upward one of sizeY BOX_SIZE at
    // -3.
    return upward ? spawnY - travel - sizeY + GameConstants::BOX_SIZE : spawnY + travel;
}

float CountInWait(bool isPause, float timeMoving) {
    return isPause ? COUNT_IN_SECONDS : std::fabs(COUNT_IN_SECONDS - timeMoving);
}

}  // namespace nf::round_timing
