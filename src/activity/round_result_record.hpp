#pragma once
// The summary of one round that the play controller keeps up to date and hands to the
// activity bus. Only what the round writes and its log text so far; the achievements and
// challenges that read it come with the activity code.
#include <chrono>
#include <string>
#include <vector>

#include "foundation/level_controller.hpp"

namespace nf {

enum class RoundGameMode { FreePlay = 0, StoryMode, EventMode, Challenge, PadLeapsFreePlay, FreePlayShottingGame, NodeUp, TwoVexler };

const char* RoundGameModeName(RoundGameMode m);

class RoundResultRecord {
public:
    virtual ~RoundResultRecord() = default;

    int Score = 0;
    int PerfectCount = 0;
    int GoodCount = 0;
    int CoolCount = 0;
    int MissCount = 0;
    int Rating = 0;
    std::chrono::system_clock::time_point Date{};
    DifficultyMode Difficulty = DifficultyMode::easy;
    int Week = 0;
    std::string WeekId;
    bool ClearWeek = false;
    bool TryWeek = false;
    std::string SongId;
    float Accuracy = 0.0f;
    std::vector<int> PressedLanes;
    bool Won = true;

    // Modes 1..5 are stored as they are; every other value is FreePlay.
    void SetGameMode(GameMode mode);
    virtual RoundGameMode GetGameMode() const { return gameMode_; }
    void OnPressedLane(int lane);
    int PressedLaneCount() const { return static_cast<int>(PressedLanes.size()); }
    std::string ToString() const;

private:
    RoundGameMode gameMode_ = RoundGameMode::FreePlay;
};

}  // namespace nf
