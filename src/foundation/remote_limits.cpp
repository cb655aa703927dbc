/*
 * Passes each remote constant through one of two Clamped overloads, int or float, which force it
 * into range and log a warning if that changed it. Results are not kept, so an out-of-range
 * constant warns on every read. TestModeActive is separate: the build type decides its answer.
 */
#include "foundation/remote_limits.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "foundation/game_constants.hpp"

namespace nf {
namespace {

// With bounds 0 and 10, -5 returns 0 and logs both numbers. lo must not exceed hi, as std::clamp
// requires.
int Clamped(const std::string& key, int value, int lo, int hi) {
    const int used = std::clamp(value, lo, hi);
    if (used != value)
        Debug::LogWarning(key + " " + std::to_string(value) + " is out of range; using " + std::to_string(used));
    return used;
}

float Clamped(const std::string& key, float value, float lo, float hi) {
    // NaN is out of every range: it becomes the low end.
    const float used = value >= lo ? std::min(value, hi) : lo;
    // NaN differs from every number, so this test logs it as well.
    if (used != value)
        Debug::LogWarning(key + " " + std::to_string(value) + " is out of range; using " + std::to_string(used));
    return used;
}

#ifdef NDEBUG
// Limits the test-mode warning to one until the registered reset clears it.
bool testModeWarned = false;
NF_REGISTER_RESET("progression.test_mode_warned", [] { testModeWarned = false; });
#endif

}  // namespace

int ProgressionLimits::DefaultDifficulty() {
    return Clamped("DGDMODE", GameConstants::DGDMODE, 0, 2);
}

int ProgressionLimits::MaxWeekInGame() {
    return Clamped("MAXWSIGAME", GameConstants::MAXWSIGAME, 0, std::numeric_limits<int>::max());
}

int ProgressionLimits::UnlockWeek(const char* key, int value) {
    // Only the low end matters in practice: -1 passes and -2 becomes -1.
    return Clamped(key, value, kOpenFromStartWeek, std::numeric_limits<int>::max());
}

int ProgressionLimits::AdvertCost(const char* songId, int value) {
    // The song id goes into the logged name, so it must not be null; a price of 150 becomes 100.
    return Clamped(std::string("costAds of ") + songId, value, 0, kMaxAdvertCost);
}

int RevivalLimits::MaxRevivals() { return Clamped("NUMREVIVAL", GameConstants::NUMREVIVAL, 0, kMaxRevivals); }
int RevivalLimits::FreeGameCount() {
    return Clamped("TIMEPGFR", GameConstants::TIMEPGFR, 0, std::numeric_limits<int>::max());
}
float RevivalLimits::FreeSongTime() {
    // The cast selects the float overload whatever numeric type the constant has.
    return Clamped("TIMEPSFR", static_cast<float>(GameConstants::TIMEPSFR), 0.0f, kMaxSeconds);
}
float RevivalLimits::RewindTime() { return Clamped("TIMEMRBAR", GameConstants::TIMEMRBAR, 0.0f, kMaxSeconds); }
float RevivalLimits::GraceTime() { return Clamped("TIMEUDAR", GameConstants::TIMEUDAR, 0.0f, kMaxSeconds); }
int RevivalLimits::DialogType() { return Clamped("REPLDLGTYPE", GameConstants::REPLDLGTYPE, 0, 1); }

bool TestModeActive() {
#ifdef NDEBUG
    if (GameConstants::TEST_MODE && !testModeWarned) {
        testModeWarned = true;
        Debug::LogWarning("TEST_MODE is ignored in a release build");
    }
    return false;
#else
    return GameConstants::TEST_MODE;
#endif
}

}  // namespace nf
