#pragma once
// Points and judgement of one landing by its distance to the platform's raised centre
// (bounds inclusive: exactly PERFECT_DISTANCE is PERFECT).
#include "gameplay/touch_judgement.hpp"

namespace nf::padleaps {

struct LandingScore {
    int points = 0;
    TouchJudgement judgement = TouchJudgement::BAD;
};

LandingScore ScoreLanding(float distance);

}  // namespace nf::padleaps
