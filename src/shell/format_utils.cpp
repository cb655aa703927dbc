/*
 * Writes second counts and numbers as text and answers two membership questions. Both duration
 * writers split the count into days, hours, minutes and seconds, then leave out day, hour and
 * minute parts that are zero, while the seconds are always written.
 */
#include "shell/format_utils.hpp"

#include <algorithm>
#include <cctype>

#include "engine/anim/animator_model.hpp"
#include "engine/text/text_format.hpp"

namespace nf {
namespace {

struct DurationParts {
    int days, hours, minutes, seconds;
};

// Each remainder drops the larger units first: 3665 gives 0 days, 3665 / 3600 = 1 hour, 65 / 60 =
// 1 minute and 5 seconds.
DurationParts Split(int s) {
    return {s / FormatUtils::kSecondsPerDay, (s % FormatUtils::kSecondsPerDay) / FormatUtils::kSecondsPerHour,
            (s % FormatUtils::kSecondsPerHour) / FormatUtils::kSecondsPerMinute, s % FormatUtils::kSecondsPerMinute};
}

std::string Lower(std::string text) {
    // The unsigned char parameter matters: tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

}  // namespace

std::string FormatUtils::FormatDuration(int seconds) {
    const DurationParts p = Split(seconds);
    std::string out;
    if (seconds >= kSecondsPerDay) out += std::to_string(p.days) + ":";
    if (p.hours > 0) out += std::to_string(p.hours) + ":";
    // Minutes and seconds are padded to two digits, days and hours are not: 90061 gives
    // "1:1:01:01".
    if (p.minutes >= 1 && p.minutes <= 9) out += "0";
    if (p.minutes > 0) out += std::to_string(p.minutes) + ":";
    if (p.seconds <= 9) out += "0";
    return out + std::to_string(p.seconds);
}

std::string FormatUtils::FormatDurationUnits(int seconds) {
    const DurationParts p = Split(seconds);
    std::string out;
    if (seconds >= kSecondsPerDay) out += std::to_string(p.days) + "d ";
    if (p.hours > 0) out += std::to_string(p.hours) + "h ";
    if (p.minutes > 0) out += std::to_string(p.minutes) + "m ";
    return out + std::to_string(p.seconds) + "sec";
}

std::string FormatUtils::FormatThousands(double value) { return text::GroupThousands(value); }

bool FormatUtils::ContainsIgnoreCase(const std::vector<std::string>& list, const std::string& text) {
    const std::string wanted = Lower(text);
    return std::any_of(list.begin(), list.end(), [&](const std::string& e) { return Lower(e) == wanted; });
}

bool FormatUtils::HasAnimatorParameter(const std::string& name, const AnimatorController* controller) {
    if (!controller) return false;
    return std::any_of(controller->parameters.begin(), controller->parameters.end(),
                       [&](const AnimParameter& p) { return p.name == name; });
}

}  // namespace nf
