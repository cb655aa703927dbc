/*
 * Derives a judge height from the box speed and uses it to scale the judgement bands and the touch
 * tolerance, so faster boxes get taller windows up to a cap. The strict hit test takes no judge
 * height and stays the same at every speed.
 */
#include "gameplay/round_judging.hpp"

#include <algorithm>

#include "foundation/game_constants.hpp"

namespace nf::round_judging {

float JudgeAreaHeight(float boxSpeed, float baseBoxSpeed) {
    // Written as a negation so that a NaN base speed is caught along with zero and negative ones.
    if (!(baseBoxSpeed > 0.0f)) return 1.0f;
    return std::min(GameConstants::MAX_TOUCH_AREA_SCALE, boxSpeed / baseBoxSpeed);
}

TouchJudgement Judge(float perfectY, float boxY, float judgeHeight) {
    auto within = [&](float ratio) {
        return perfectY - ratio * judgeHeight <= boxY && boxY <= perfectY + ratio * judgeHeight;
    };
    // The bands are nested, so the narrowest is tried first. With a judge height of 1, a box 0.6
    // from the line fails 0.5 and is GOOD within 0.75.
    if (within(PERFECT_AREA_RATIO)) return TouchJudgement::PERFECT;
    if (within(GOOD_AREA_RATIO)) return TouchJudgement::GOOD;
    if (within(COOL_AREA_RATIO)) return TouchJudgement::COOL;
    return TouchJudgement::BAD;
}

float UpperReach(float boxY, float sizeY) {
    const float half = GameConstants::BOX_SIZE / 2.0f;
    // A box no taller than BOX_SIZE reaches half of it; one three times as tall reaches 2.5 times
    // BOX_SIZE above its y.
    return boxY + std::max(half, sizeY - half);
}

bool TouchOnBox(glm::vec3 p, const BoxReach& box) {
    return box.x - TOUCH_HALF_WIDTH <= p.x && p.x <= box.x + TOUCH_HALF_WIDTH &&
           box.y - GameConstants::BOX_SIZE / 2.0f <= p.y && p.y <= box.upper;
}

bool TouchNearBox(glm::vec3 p, const BoxReach& box, float judgeHeight) {
    const float reach = GameConstants::BOX_TOUCH_TOLERANCE * judgeHeight;
    // A long box gets no extra reach above its upper end, only below its lower one.
    const float top = box.isLong ? box.upper : box.upper + reach;
    return box.x - NEAR_TOUCH_HALF_WIDTH <= p.x && p.x <= box.x + NEAR_TOUCH_HALF_WIDTH && box.y - reach <= p.y &&
           p.y <= top;
}

bool PassedTouchArea(float upper, float tapY, float judgeHeight) {
    return upper + GameConstants::BOX_TOUCH_TOLERANCE * judgeHeight < tapY;
}

}  // namespace nf::round_judging
