#pragma once
// Small text operations the screens share: two ways of writing a number of seconds, a
// number with thousands grouping, a case-insensitive membership test and an animation
// parameter test. No state.
//
//   FormatUtils::FormatDuration(3665)       // "1:01:05"
//   FormatUtils::FormatDurationUnits(65)    // "1m 5sec"
#include <string>
#include <vector>

namespace nf {

class AnimatorController;

class FormatUtils {
public:
    static constexpr int kSecondsPerDay = 86400;
    static constexpr int kSecondsPerHour = 3600;
    static constexpr int kSecondsPerMinute = 60;

    // "minutes:seconds" style: 65 -> "01:05", 3605 -> "1:05" (no minute part at 0 minutes).
    static std::string FormatDuration(int seconds);
    // With units: 65 -> "1m 5sec", 86400 -> "1d 0sec".
    static std::string FormatDurationUnits(int seconds);
    // Rounded, at least one digit, grouped by three: 1234567.4 -> "1,234,567".
    static std::string FormatThousands(double value);
    static bool ContainsIgnoreCase(const std::vector<std::string>& list, const std::string& text);
    // False for a missing controller; exact, case-sensitive names.
    static bool HasAnimatorParameter(const std::string& name, const AnimatorController* controller);
};

}  // namespace nf
