#pragma once
// The second hit area of the rounds that have one (the note-up round's perfect area at the
// top, the two-player round's upper line): a copy of the first area at the upper line height,
// optionally turned half round for the player opposite, with its lane animations as the
// round's target effects and its beats from the round's tick list. A round that already has
// a second area keeps it.
namespace nf {

class GameController;

void EnsureSecondTapArea(GameController& round, bool turned);

}  // namespace nf
