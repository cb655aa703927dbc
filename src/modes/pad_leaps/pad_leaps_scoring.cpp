#include "modes/pad_leaps/pad_leaps_scoring.hpp"

#include "modes/pad_leaps/level_generator_config.hpp"

namespace nf::padleaps {

LandingScore ScoreLanding(float d) {
    using C = LevelGeneratorConfig;
    if (d <= C::PERFECT_DISTANCE) return {C::SCORE_PERFECT, TouchJudgement::PERFECT};
    if (d <= C::GOOD_DISTANCE) return {C::SCORE_GOOD, TouchJudgement::GOOD};
    if (d <= C::COOL_DISTANCE) return {C::SCORE_COOL, TouchJudgement::COOL};
    return {C::SCORE_BAD, TouchJudgement::BAD};  // also a distance that is not a number
}

}  // namespace nf::padleaps
