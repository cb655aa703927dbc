/*
 * Chooses a theme colour and starts the fades toward it. RandomTheme settles on an index other
 * than themeIndex and passes it to SetTheme, which stores index and colour at once while the
 * materials take tweenTime to follow. The material lists must be filled beforehand, because
 * SetTheme only reaches what is in them at that moment.
 */
#include "modes/pad_leaps/game_theme.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/gfx/gfx_tweens.hpp"
#include "modes/pad_leaps/level_generator_config.hpp"

namespace nf::padleaps {

void GameTheme::RandomTheme() {
    constexpr int count = static_cast<int>(LevelGeneratorConfig::THEME_COLORS.size());
    static_assert(count >= 2, "a new theme must differ from the one in use");
    // A source that keeps answering the current index would never end: after a bounded
    // number of draws, take the next theme in order.
    constexpr int kMaxDraws = 64;
    int index = themeIndex;
    for (int i = 0; i < kMaxDraws && index == themeIndex; ++i) index = random_(0, count);
    if (index == themeIndex || index < 0 || index >= count) {
        Debug::LogWarning("PadLeaps: theme draw gave no new theme; taking the next one");
        // The modulo wraps the last theme to the first: from index 3 of 4 the next is 0.
        index = (themeIndex + 1) % count;
    }
    SetTheme(index);
}

void GameTheme::SetTheme(int index) {
    const auto& colors = LevelGeneratorConfig::THEME_COLORS;
    // An index outside the table leaves the current theme and its fades untouched.
    if (index < 0 || index >= static_cast<int>(colors.size())) return;
    themeIndex = index;
    const Color colour = GetColor(colors[static_cast<size_t>(index)], -1.0f);
    currentGameColor = colour;
    for (const auto& road : roadShaderList)
        if (road) TweenColor(road, kRoadColorProperty, GetColor(colour, roadAlpha), tweenTime);
    for (const auto& plate : platformShaderList)
        if (plate) TweenColor(plate, kPlatformColorProperty, ScaledColor(colour, platformColorFactor), tweenTime);
}

Color GameTheme::GetColor(const Color& c, float alpha) { return {c.r, c.g, c.b, alpha < 0.0f ? c.a : alpha}; }

// The product is not clamped: a channel of 1.0 with factor 1.3 comes out as 1.3.
Color GameTheme::ScaledColor(const Color& c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

}  // namespace nf::padleaps
