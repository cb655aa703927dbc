#pragma once
// The two cursors of a tile-hopping round over its level's notes: the player's (handed out
// one platform at a time, in list order) and the opponent's (handed out by music time, at
// most one a call).
#include "modes/pad_leaps/pad_leaps_level_loader.hpp"

namespace nf::padleaps {

class PadLeapsNoteCursors {
public:
    explicit PadLeapsNoteCursors(PadLeapsLevelLoader* level = nullptr) : level_(level) {}
    void SetLevel(PadLeapsLevelLoader* level) { level_ = level; }
    PadLeapsLevelLoader* Level() const { return level_; }

    int currentNoteIndex = -1;
    int currentOpNoteIndex = 0;

    // Clears every note's `used` and puts the player cursor on the last note due before the
    // level start (normally none: -1) and the opponent cursor on the first note.
    void resetData();
    // The next unused note of `side` after the player cursor, marked used; the cursor moves to it.
    PadLeapsNoteData* GetNextNote(bool side);
    // The note GetNextNote would return, untouched.
    PadLeapsNoteData* GetNextNoteTemp(bool side) const;
    // The first unused note of the other side due before `time`, from the opponent cursor on.
    PadLeapsNoteData* GetOpNoteByTime(float time, bool side);

private:
    int FindNext(bool side) const;
    PadLeapsLevelLoader* level_ = nullptr;
};

}  // namespace nf::padleaps
