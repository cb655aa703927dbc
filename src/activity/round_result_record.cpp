/*
 * Holds how a round's mode, date and pressed lanes are stored and turned into text. RoundDate
 * keeps one count of local seconds, and its readers cut that value with floor, so no time zone
 * lookup happens here. ToString gathers the pieces and reads the mode through the virtual getter,
 * so a two-player record logs its own mode.
 */
#include "activity/round_result_record.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include "foundation/level_controller.hpp"

namespace nf {

namespace {
constexpr std::array<EnumDescription<RoundGameMode>, 8> kModeDescriptions{{
    {RoundGameMode::FreePlay, "Free Play"},
    {RoundGameMode::StoryMode, "Story"},
    {RoundGameMode::EventMode, "Event"},
    {RoundGameMode::Challenge, "Challenge"},
    {RoundGameMode::PadLeapsFreePlay, "Pad Leaps"},
    {RoundGameMode::FreePlayShottingGame, "Shooting"},
    {RoundGameMode::NodeUp, "Node Up"},
    {RoundGameMode::TwoVexler, "Two Vexler"},
}};

// The largest FreePlay..FreePlayShottingGame value kept as it is.
constexpr int kLastSharedMode = 5;
}  // namespace

// The argument only selects the overload. The table has static storage, so the returned span stays
// valid.
std::span<const EnumDescription<RoundGameMode>> EnumDescriptions(RoundGameMode) { return kModeDescriptions; }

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

// The incoming time is already shifted to local, so its count is relabelled, not converted. Floor
// keeps times before 1970 in the right second: -0.5 s becomes -1, not 0.
RoundDate::RoundDate(std::chrono::system_clock::time_point local)
    : value_(std::chrono::local_seconds{std::chrono::floor<std::chrono::seconds>(local.time_since_epoch())}) {}

std::chrono::year_month_day RoundDate::Day() const {
    return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(value_)};
}

int RoundDate::Hour() const {
    // Floor makes the remainder non-negative even before 1970: -1 s lies in day -1 with 86399 s
    // left, which is hour 23.
    auto inDay = value_ - std::chrono::floor<std::chrono::days>(value_);
    return static_cast<int>(std::chrono::duration_cast<std::chrono::hours>(inDay).count());
}

int RoundDate::Minute() const {
    auto inDay = value_ - std::chrono::floor<std::chrono::days>(value_);
    // Minutes since midnight, reduced to the hour: 13:05 is 785, and 785 % 60 is 5.
    return static_cast<int>(std::chrono::duration_cast<std::chrono::minutes>(inDay).count() % 60);
}

int RoundDate::DayOfWeek() const {
    return static_cast<int>(std::chrono::weekday{std::chrono::floor<std::chrono::days>(value_)}.c_encoding());
}

std::string RoundDate::ToText() const {
    const auto d = Day();
    char text[48];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d", static_cast<unsigned>(d.month()),
                  static_cast<unsigned>(d.day()), static_cast<int>(d.year()), Hour(), Minute());
    return text;
}

void RoundResultRecord::SetGameMode(GameMode mode) {
    const int v = static_cast<int>(mode);
    // The range check must come before the cast: 5 is kept, but a plain cast of 6 would give
    // NodeUp.
    gameMode_ = (v >= 1 && v <= kLastSharedMode) ? static_cast<RoundGameMode>(v) : RoundGameMode::FreePlay;
}

void RoundResultRecord::OnPressedLane(int lane) {
    // Keeps each lane once, in order of first press, so PressedLaneCount counts distinct lanes:
    // presses 2, 0, 2 give a count of 2.
    if (std::find(PressedLanes.begin(), PressedLanes.end(), lane) == PressedLanes.end()) PressedLanes.push_back(lane);
}

std::string RoundResultRecord::ToString() const {
    char acc[32];
    // %g drops trailing zeros, so 90.5 logs as "90.5" where std::to_string would give "90.500000".
    std::snprintf(acc, sizeof acc, "%g", static_cast<double>(Accuracy));
    return "accuracy: " + std::string(acc) + ", miss " + std::to_string(MissCount) + ", rating " +
           std::to_string(Rating) + ", date " + Date.ToText() + ", difficulty " + DifficultyName(Difficulty) +
           ", week " + std::to_string(Week) + ", game mode " + RoundGameModeName(GetGameMode()) + ", clear week " +
           (ClearWeek ? "True" : "False") + ", song id " + SongId + ", pressed lane " +
           std::to_string(PressedLaneCount()) + ", try week " + (TryWeek ? "True" : "False");
}

}  // namespace nf
