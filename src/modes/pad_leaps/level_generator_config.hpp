#pragma once
// The fixed tuning of the tile-hopping mode (not remotely tuned): ball speed, landing
// distances and points, platform timing, the moving-platform chance, lane changes and the
// four theme colours.
#include <array>

#include "engine/core/color.hpp"
#include "music/stage_health.hpp"

namespace nf::padleaps {

struct LevelGeneratorConfig {
    static constexpr float BASE_SPEED = 15.0f;
    static constexpr float PERFECT_DISTANCE = 0.6f;
    static constexpr float GOOD_DISTANCE = 0.8f;
    static constexpr float COOL_DISTANCE = 1.2f;
    static constexpr int SCORE_BAD = 1;
    static constexpr int SCORE_COOL = 2;
    static constexpr int SCORE_GOOD = 3;
    static constexpr int SCORE_PERFECT = 4;
    static constexpr float MIN_PLATFORM_GAP = 0.15f;
    static constexpr float MOVING_MIN_GAP_AFTER = 0.5f;
    static constexpr float MOVING_MIN_GAP_BEFORE = 0.5f;
    static constexpr float MOVING_CHANCE_STEP = 30.0f;
    static constexpr float DEFAULT_SENSITIVITY = 2.7f;
    static constexpr float PLATFORM_LEAD_TIME = 0.2f;
    static constexpr float ALT_PLATFORM_LEAD_TIME = 0.3f;
    static constexpr float LONG_NOTE_PIECE = 0.2f;
    // Travel time to the note-less platform placed after the last note.
    static constexpr float TRAILING_PLATFORM_SECONDS = 30.0f;
    static inline const std::array<DNBChangeLaneConfig, 1> LANE_CHANGE_CONFIGS{
        DNBChangeLaneConfig{0, 9999999, 0.8f, 0.6f, 0.15f, 0.1f}};
    // The entry used when no configured entry covers the player's experience.
    static constexpr DNBChangeLaneConfig FALLBACK_LANE_CONFIG{0, 0, 1.5f, 0.9f, 0.4f, 0.2f};
    static constexpr std::array<Color, 4> THEME_COLORS{
        Color{33 / 255.0f, 111 / 255.0f, 106 / 255.0f, 1.0f}, Color{93 / 255.0f, 35 / 255.0f, 222 / 255.0f, 1.0f},
        Color{4 / 255.0f, 64 / 255.0f, 255 / 255.0f, 1.0f}, Color{179 / 255.0f, 39 / 255.0f, 57 / 255.0f, 1.0f}};

    static constexpr float GetPlatformLeadTime(bool alternative) {
        return alternative ? ALT_PLATFORM_LEAD_TIME : PLATFORM_LEAD_TIME;
    }
    // The entry for a player experience: the first configured entry with exp_from <= exp < exp_to.
    static DNBChangeLaneConfig LaneConfigFor(int experience);
};

}  // namespace nf::padleaps
