#pragma once
// The opponent's side of a tile-hopping frame: at most one due opponent note is sung per
// frame (two notes due together take two frames). A long note's first piece also starts the
// long sing, its last piece ends it.
#include "modes/pad_leaps/pad_leaps_note_cursors.hpp"
#include "modes/pad_leaps/player.hpp"

namespace nf::padleaps {

// Sings the next due opponent note; returns it (none when nothing was due).
PadLeapsNoteData* SingDueOpponentNote(PadLeapsNoteCursors& cursors, float musicTime, bool isMustHit,
                                      IBallRound& round);

}  // namespace nf::padleaps
