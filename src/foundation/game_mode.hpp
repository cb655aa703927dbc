#pragma once
// The play modes, in their stored order.
namespace nf {

enum class GameMode : int {
    FreePlay = 0,
    StoryMode = 1,
    EventMode = 2,
    Challenge = 3,
    PadLeapsFreePlay = 4,
    FreePlayShottingGame = 5,
    CharacterTest = 6,
    FreePlayNoteUp = 7,
    StoryModeNoteUp = 8,
    TwoVexler = 9,
};

}  // namespace nf
