/*
 * Splits a shake value at its first comma and reads each side on its own, so one malformed number
 * becomes 0 without spoiling the other.
 */
#include "gameplay/round_shake.hpp"

#include <charconv>
#include <cmath>


namespace nf::round_shake {

namespace {

float ReadNumber(const std::string& text) {
    std::string t = text;
    const auto b = t.find_first_not_of(" \t\r\n");
    const auto e = t.find_last_not_of(" \t\r\n");
    t = b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
    float v = 0.0f;
    const char* first = t.data();
    if (!t.empty() && t.front() == '+') ++first;
    auto [end, ec] = std::from_chars(first, t.data() + t.size(), v);
    // A partly read number counts as none: "1.5s" gives 0, as does "inf".
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return 0.0f;
    return v;
}

}  // namespace

std::optional<ShakeValue> ParseShake(const std::string& text) {
    const auto comma = text.find(',');
    if (comma == std::string::npos) return std::nullopt;
    // Anything from a second comma on is dropped: "0.5,2,9" gives 0.5 and 2.
    const auto second = text.find(',', comma + 1);
    return ShakeValue{ReadNumber(text.substr(0, comma)),
                      ReadNumber(text.substr(comma + 1, second == std::string::npos ? std::string::npos : second - comma - 1))};
}

}  // namespace nf::round_shake
