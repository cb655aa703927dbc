/*
 * Hands out notes to two readers that share one list and its `used` marks, so a note taken by one
 * is skipped by the other. The player's side advances by position through FindNext, the opponent's
 * by music time; without a level, no note is returned.
 */
#include "modes/pad_leaps/pad_leaps_note_cursors.hpp"

namespace nf::padleaps {

void PadLeapsNoteCursors::resetData() {
    currentOpNoteIndex = 0;
    currentNoteIndex = -1;
    if (level_ == nullptr) return;
    for (int i = static_cast<int>(level_->Count()) - 1; i >= 0; --i) {
        PadLeapsNoteData* n = level_->At(static_cast<size_t>(i));
        n->used = false;
        // The scan runs from the end, so the first match is the last early note; it carries on to
        // clear the remaining marks.
        if (currentNoteIndex == -1 && n->startTime < level_->levelStartTime) currentNoteIndex = i;
    }
}

int PadLeapsNoteCursors::FindNext(bool side) const {
    if (level_ == nullptr) return -1;
    const int count = static_cast<int>(level_->Count());
    if (currentNoteIndex >= count - 1) return -1;
    for (int i = currentNoteIndex + 1; i < count; ++i) {
        const PadLeapsNoteData* n = level_->At(static_cast<size_t>(i));
        if (n->mustHitSection == side && !n->used) return i;
    }
    return -1;
}

PadLeapsNoteData* PadLeapsNoteCursors::GetNextNote(bool side) {
    int i = FindNext(side);
    if (i < 0) return nullptr;
    currentNoteIndex = i;
    PadLeapsNoteData* n = level_->At(static_cast<size_t>(i));
    n->used = true;
    return n;
}

PadLeapsNoteData* PadLeapsNoteCursors::GetNextNoteTemp(bool side) const {
    int i = FindNext(side);
    return i < 0 ? nullptr : level_->At(static_cast<size_t>(i));
}

PadLeapsNoteData* PadLeapsNoteCursors::GetOpNoteByTime(float time, bool side) {
    if (level_ == nullptr) return nullptr;
    const int count = static_cast<int>(level_->Count());
    for (int i = currentOpNoteIndex; i < count; ++i) {
        PadLeapsNoteData* n = level_->At(static_cast<size_t>(i));
        if (n->mustHitSection != side && !n->used && n->startTime < time) {
            // The cursor stays on the note returned; its `used` mark keeps the next call from
            // giving it again.
            currentOpNoteIndex = i;
            n->used = true;
            return n;
        }
    }
    return nullptr;
}

}  // namespace nf::padleaps
