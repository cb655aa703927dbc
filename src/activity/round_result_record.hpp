#pragma once
// The summary of one round. The play controller owns the record of the current round and
// keeps it up to date; activities and payloads hold the same object, so a handler that reads
// it later sees the latest values. Achievements, filters and challenges only read it.
#include <chrono>
#include <span>
#include <string>
#include <vector>

#include "foundation/common_extensions.hpp"
#include "foundation/game_mode.hpp"

namespace nf {

// The record's own modes: 0..5 match GameMode 0..5; the two differ from 6 on.
enum class RoundGameMode { FreePlay = 0, StoryMode, EventMode, Challenge, PadLeapsFreePlay, FreePlayShottingGame, NodeUp, TwoVexler };

const char* RoundGameModeName(RoundGameMode m);
// "Free Play", "Story", ... (CommonExtensions::GetEnumDescription reads the table).
std::span<const EnumDescription<RoundGameMode>> EnumDescriptions(RoundGameMode);

// A local calendar date and time to the second. A new record holds the zero date,
// 01/01/0001 00:00; the round's end writes the engine's local wall-clock time.
class RoundDate {
public:
    RoundDate() = default;
    // From the engine's local time (Clock::Now(): UTC shifted by the local offset).
    RoundDate(std::chrono::system_clock::time_point local);  // NOLINT: the round assigns Clock::Now()

    std::chrono::year_month_day Day() const;
    int Hour() const;
    int Minute() const;
    // Sunday 0 .. Saturday 6.
    int DayOfWeek() const;
    // "MM/dd/yyyy HH:mm".
    std::string ToText() const;

private:
    std::chrono::local_seconds value_ = std::chrono::local_days{std::chrono::year{1} / 1 / 1};
};

class RoundResultRecord {
public:
    virtual ~RoundResultRecord() = default;

    int Score = 0;
    int PerfectCount = 0;
    int GoodCount = 0;
    int CoolCount = 0;
    int MissCount = 0;
    int Rating = 0;
    RoundDate Date;
    DifficultyMode Difficulty = DifficultyMode::easy;
    int Week = 0;
    std::string WeekId;
    bool ClearWeek = false;
    bool TryWeek = false;
    std::string SongId;
    float Accuracy = 0.0f;
    std::vector<int> PressedLanes;

    // Modes 1..5 are stored as they are; every other value is FreePlay.
    void SetGameMode(GameMode mode);
    virtual RoundGameMode GetGameMode() const { return gameMode_; }
    void OnPressedLane(int lane);
    int PressedLaneCount() const { return static_cast<int>(PressedLanes.size()); }
    // The log text: "accuracy: 0, miss 0, rating 0, date 01/01/0001 00:00, ...".
    std::string ToString() const;

private:
    RoundGameMode gameMode_ = RoundGameMode::FreePlay;
};

// The two-player round's record: always reports TwoVexler, whatever was stored.
class TwoVexlerRoundResultRecord : public RoundResultRecord {
public:
    RoundGameMode GetGameMode() const override { return RoundGameMode::TwoVexler; }
};

}  // namespace nf
