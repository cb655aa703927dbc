#pragma once
// The judging geometry of the round, on plain numbers (world heights and lane x), so that it
// can be checked without a scene: the judge height, the judgement bands, a box's reach and
// the hit boxes a touch is tested against.
//
// A box stands at its world y (its lower end, the point that meets the line) and reaches up
// by max(BOX_SIZE / 2, sizeY - BOX_SIZE / 2). A touch is tested at the height of the
// perfect line: first against the strict hit box (the box itself, half a lane wide), then,
// when nothing was found, against the lenient one (wider, reaching a touch tolerance below
// the box and above a short box).
#include <glm/vec3.hpp>

#include "gameplay/touch_judgement.hpp"

namespace nf::round_judging {

// Half width of the strict hit box around a box's lane x.
inline constexpr float TOUCH_HALF_WIDTH = 0.79f;
// Half width of the lenient hit box of the second pass.
inline constexpr float NEAR_TOUCH_HALF_WIDTH = 1.09f;

// Judgement bands as fractions of the judge height, either side of the perfect line.
inline constexpr float PERFECT_AREA_RATIO = 0.5f;
inline constexpr float GOOD_AREA_RATIO = 0.75f;
inline constexpr float COOL_AREA_RATIO = 0.9f;

// The judge height: the box speed over the base speed, capped by MAX_TOUCH_AREA_SCALE (1
// without a usable base speed).
float JudgeAreaHeight(float boxSpeed, float baseBoxSpeed);

// PERFECT, GOOD, COOL or BAD by the box's height `boxY` from the perfect line `perfectY`.
TouchJudgement Judge(float perfectY, float boxY, float judgeHeight);

// The world height of a box's upper end.
float UpperReach(float boxY, float sizeY);

// A box as the touch tests see it.
struct BoxReach {
    float x;      // lane x (local in the container, which never moves sideways)
    float y;      // world y of its lower end
    float upper;  // UpperReach
    bool isLong;
};

// The touch point `p` lies on the box (strict pass).
bool TouchOnBox(glm::vec3 p, const BoxReach& box);
// The touch point lies near the box (lenient pass); the reach grows with the judge height.
bool TouchNearBox(glm::vec3 p, const BoxReach& box, float judgeHeight);
// The box has passed below the tap area at `tapY` by more than the touch tolerance.
bool PassedTouchArea(float upper, float tapY, float judgeHeight);

}  // namespace nf::round_judging
