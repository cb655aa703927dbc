#include "activity/round_result_record.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "engine/core/time.hpp"

namespace nf {

const char* RoundGameModeName(RoundGameMode m) {
    switch (m) {
        case RoundGameMode::StoryMode: return "StoryMode";
        case RoundGameMode::EventMode: return "EventMode";
        case RoundGameMode::Challenge: return "Challenge";
        case RoundGameMode::PadLeapsFreePlay: return "PadLeapsFreePlay";
        case RoundGameMode::FreePlayShottingGame: return "FreePlayShottingGame";
        case RoundGameMode::NodeUp: return "NodeUp";
        case RoundGameMode::TwoVexler: return "TwoVexler";
        default: return "FreePlay";
    }
}

void RoundResultRecord::SetGameMode(GameMode mode) {
    int v = static_cast<int>(mode);
    gameMode_ = (v >= 1 && v <= 5) ? static_cast<RoundGameMode>(v) : RoundGameMode::FreePlay;
}

void RoundResultRecord::OnPressedLane(int lane) {
    if (std::find(PressedLanes.begin(), PressedLanes.end(), lane) == PressedLanes.end()) PressedLanes.push_back(lane);
}

std::string RoundResultRecord::ToString() const {
    // Date as "MM/dd/yyyy HH:mm" (the stored value is already local time).
    std::time_t t = std::chrono::system_clock::to_time_t(Date);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char date[64];
    std::snprintf(date, sizeof date, "%02d/%02d/%04d %02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900,
                  tm.tm_hour, tm.tm_min);
    char acc[32];
    std::snprintf(acc, sizeof acc, "%g", static_cast<double>(Accuracy));
    return "accuracy: " + std::string(acc) + ", miss " + std::to_string(MissCount) + ", rating " +
           std::to_string(Rating) + ", date " + date + ", difficulty " + DifficultyName(Difficulty) + ", week " +
           std::to_string(Week) + ", game mode " + RoundGameModeName(GetGameMode()) + ", clear week " +
           (ClearWeek ? "True" : "False") + ", song id " + SongId + ", pressed lane " +
           std::to_string(PressedLaneCount()) + ", try week " + (TryWeek ? "True" : "False");
}

}  // namespace nf
