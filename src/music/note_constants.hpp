#pragma once
// The note constants that the music clock, the note boxes and the round controller share:
// their one home. The round controller's names for them (DEFAULT_BOX_SIZE_OF_NOTE_SINGLE,
// NUMBER_NOTE_BONUS, TOTAL_NOTE_ABS_PER_SONG) and the box's kLongNoteSize read these.
namespace nf::music {

// A box drawn at least this long (world units) is a long note, held rather than tapped.
inline constexpr float LONG_NOTE_MIN_SIZE = 2.8f;

// Bonus rows: NUMBER_NOTE_BONUS out of every TOTAL_NOTE_ABS_PER_SONG notes (3/8).
inline constexpr int NUMBER_NOTE_BONUS = 150;
inline constexpr int TOTAL_NOTE_ABS_PER_SONG = 400;

}  // namespace nf::music
