#pragma once
// RGBA colour with float channels in 0..1 (alpha 1 = opaque).
#include <cstdint>
#include <string>
#include <string_view>

namespace nf {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }

    // "#RRGGBB" or "#RRGGBBAA" (the '#' is optional). False on anything else.
    static bool TryParseHex(std::string_view text, Color& out);
    // "#RRGGBB" when opaque, "#RRGGBBAA" otherwise; channels rounded to the nearest byte.
    std::string ToHex() const;

    bool operator==(const Color&) const = default;
};

}  // namespace nf
