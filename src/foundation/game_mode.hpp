#pragma once
// The play modes, difficulties and note directions, in their stored order.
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

enum class DifficultyMode { easy = 0, normal = 1, hard = 2 };

// The way the note boxes travel; the two note-up modes play DOWN_TO_UP.
enum class NoteDirection { UP_TO_DOWN = 0, DOWN_TO_UP = 1 };

// StoryMode or StoryModeNoteUp.
inline bool IsStoryGameMode(GameMode mode) { return mode == GameMode::StoryMode || mode == GameMode::StoryModeNoteUp; }

// The free-play kinds, whose songs are unlocked one by one: FreePlay, PadLeapsFreePlay,
// FreePlayShottingGame and FreePlayNoteUp.
inline bool IsFreePlayKind(GameMode m) {
    return m == GameMode::FreePlay || m == GameMode::PadLeapsFreePlay || m == GameMode::FreePlayShottingGame ||
           m == GameMode::FreePlayNoteUp;
}

}  // namespace nf
