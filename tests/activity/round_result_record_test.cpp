// The round record: its log text, the mode it keeps for each play mode and the lanes.
#include <gtest/gtest.h>

#include "activity/round_result_record.hpp"
#include "engine/core/time.hpp"

namespace nf {
namespace {

// Fills round records by hand and compares what they give back: the one-line log text, the stored
// mode, the list of pressed lanes and the names of the modes. Records need no engine or scene, so
// each case simply builds one, calls its setters and reads it. The exact strings fix the text
// format, including the capitalised booleans, the month-first date and the empty song id of a
// fresh record.
TEST(RoundResultRecord, ANewRecordPrintsTheZeroDateAndItsDefaults) {
    EXPECT_EQ(RoundResultRecord().ToString(),
              "accuracy: 0, miss 0, rating 0, date 01/01/0001 00:00, difficulty easy, week 0, game mode FreePlay, "
              "clear week False, song id , pressed lane 0, try week False");
}

TEST(RoundResultRecord, AFilledRecordPrintsItsValuesAndLocalDate) {
    RoundResultRecord r;
    r.Accuracy = 90.5f;
    r.MissCount = 3;
    r.Rating = 12;
    // 2026-03-02 08:05 local (a Monday).
    r.Date = RoundDate(std::chrono::system_clock::time_point(std::chrono::sys_days{std::chrono::year{2026} / 3 / 2} +
                                                             std::chrono::hours{8} + std::chrono::minutes{5}));
    r.Difficulty = DifficultyMode::hard;
    r.Week = 2;
    r.SetGameMode(GameMode::StoryMode);
    r.ClearWeek = true;
    r.SongId = "harbor";
    r.OnPressedLane(1);
    r.TryWeek = true;
    EXPECT_EQ(r.ToString(),
              "accuracy: 90.5, miss 3, rating 12, date 03/02/2026 08:05, difficulty hard, week 2, game mode StoryMode, "
              "clear week True, song id harbor, pressed lane 1, try week True");
    // Monday is day 1 in this numbering.
    EXPECT_EQ(r.Date.DayOfWeek(), 1);
    EXPECT_EQ(r.Date.Hour(), 8);
}

TEST(RoundResultRecord, EachPlayModeIsKeptAsTheRecordsOwnMode) {
    struct Case {
        GameMode mode;
        RoundGameMode kept;
    };
    // Modes without a counterpart of their own, and numbers outside the enum on either side, fall
    // back to FreePlay.
    const Case cases[] = {
        {GameMode::FreePlay, RoundGameMode::FreePlay},
        {GameMode::StoryMode, RoundGameMode::StoryMode},
        {GameMode::EventMode, RoundGameMode::EventMode},
        {GameMode::Challenge, RoundGameMode::Challenge},
        {GameMode::PadLeapsFreePlay, RoundGameMode::PadLeapsFreePlay},
        {GameMode::FreePlayShottingGame, RoundGameMode::FreePlayShottingGame},
        {GameMode::CharacterTest, RoundGameMode::FreePlay},
        // Noted: the note-up modes are kept as FreePlay, not as NodeUp.
        {GameMode::FreePlayNoteUp, RoundGameMode::FreePlay},
        {GameMode::StoryModeNoteUp, RoundGameMode::FreePlay},
        {GameMode::TwoVexler, RoundGameMode::FreePlay},
        {static_cast<GameMode>(42), RoundGameMode::FreePlay},
        {static_cast<GameMode>(-1), RoundGameMode::FreePlay},
    };
    for (const Case& c : cases) {
        RoundResultRecord r;
        // Starts from a mode other than the default. Otherwise a SetGameMode that ignored an
        // unknown value would still read FreePlay and pass; this way the fallback has to be
        // written.
        r.SetGameMode(GameMode::PadLeapsFreePlay);
        r.SetGameMode(c.mode);
        EXPECT_EQ(r.GetGameMode(), c.kept) << static_cast<int>(c.mode);
        // The derived record reports TwoVexler whatever mode it is given, even for
        // GameMode::TwoVexler, which the base record keeps as FreePlay.
        TwoVexlerRoundResultRecord two;
        two.SetGameMode(c.mode);
        EXPECT_EQ(two.GetGameMode(), RoundGameMode::TwoVexler) << static_cast<int>(c.mode);
    }
}

TEST(RoundResultRecord, PressedLanesKeepTheFirstTapOfEachLane) {
    RoundResultRecord r;
    // The repeated 2s are dropped and the order of first presses is kept, so the result is 2, 0
    // and not the sorted 0, 2.
    for (int lane : {2, 2, 0, 2}) r.OnPressedLane(lane);
    EXPECT_EQ(r.PressedLanes, (std::vector<int>{2, 0}));
    EXPECT_EQ(r.PressedLaneCount(), 2);
}

TEST(RoundResultRecord, ModeDescriptionsNameEachMode) {
    // The texts are not the enumerator names: FreePlayShottingGame reads "Shooting" and StoryMode
    // reads "Story". NodeUp has a text too, although no mode in the conversion table above leads
    // to it.
    const std::pair<RoundGameMode, const char*> cases[] = {
        {RoundGameMode::FreePlay, "Free Play"}, {RoundGameMode::StoryMode, "Story"},
        {RoundGameMode::EventMode, "Event"},    {RoundGameMode::Challenge, "Challenge"},
        {RoundGameMode::PadLeapsFreePlay, "Pad Leaps"}, {RoundGameMode::FreePlayShottingGame, "Shooting"},
        {RoundGameMode::NodeUp, "Node Up"},     {RoundGameMode::TwoVexler, "Two Vexler"},
    };
    for (const auto& [mode, text] : cases) EXPECT_EQ(CommonExtensions::GetEnumDescription(mode), text);
}

}  // namespace
}  // namespace nf
