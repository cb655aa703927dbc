/*
 * Finds the lane-change entry for an experience value; one equal to exp_to already falls outside
 * that entry.
 */
#include "modes/pad_leaps/level_generator_config.hpp"

namespace nf::padleaps {

DNBChangeLaneConfig LevelGeneratorConfig::LaneConfigFor(int experience) {
    for (const auto& c : LANE_CHANGE_CONFIGS)
        if (c.exp_from <= experience && experience < c.exp_to) return c;
    return FALLBACK_LANE_CONFIG;
}

}  // namespace nf::padleaps
