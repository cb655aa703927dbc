/*
 * Takes one due note from the cursors and plays it on the round as the opponent's, returning it to
 * the caller.
 */
#include "modes/pad_leaps/opponent_notes.hpp"

namespace nf::padleaps {

PadLeapsNoteData* SingDueOpponentNote(PadLeapsNoteCursors& cursors, float musicTime, bool isMustHit,
                                      IBallRound& round) {
    PadLeapsNoteData* note = cursors.GetOpNoteByTime(musicTime, isMustHit);
    if (note == nullptr) return nullptr;
    if (note->length > Player::kLongNoteLimit) {
        if (!note->isContinuation) round.PlayCharacterSingLongStart(note->noteId, true);
        // Not an else: a long note made of a single piece starts and ends its long sing in the
        // same call.
        if (note->isLastPiece) round.PlayCharacterSingLongEnd(note->noteId, true);
    }
    round.PlayCharacterSing(note->noteId, true);
    round.TruePressButton(true);
    round.OnBoxTriggerPrefectLine(note);
    return note;
}

}  // namespace nf::padleaps
