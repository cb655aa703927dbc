// The round's judging geometry and score arithmetic on plain numbers, without a scene.
#include <gtest/gtest.h>

#include "foundation/game_constants.hpp"
#include "gameplay/round_judging.hpp"
#include "gameplay/round_score.hpp"

namespace nf {
namespace {

using J = TouchJudgement;

// Band edges belong to the better band and scale linearly with the judge height. At height 1,
// PERFECT reaches 0.5, GOOD 0.75 and COOL 0.9, the same above and below the line. At height 2 the
// offset 0.9 is PERFECT again, and COOL ends at 1.8.
TEST(RoundJudgingTest, BandsAroundTheLineGrowWithTheJudgeHeight) {
    GameConstants::ResetToDefaults();
    struct Case {
        float offset;  // box height above (+) or below (-) the line
        float judgeHeight;
        J expected;
    };
    const Case cases[] = {
        {0.0f, 1.0f, J::PERFECT},  {0.5f, 1.0f, J::PERFECT}, {-0.5f, 1.0f, J::PERFECT}, {0.51f, 1.0f, J::GOOD},
        {-0.75f, 1.0f, J::GOOD},   {0.76f, 1.0f, J::COOL},   {-0.9f, 1.0f, J::COOL},    {0.91f, 1.0f, J::BAD},
        {0.9f, 2.0f, J::PERFECT},  {1.5f, 2.0f, J::GOOD},    {1.8f, 2.0f, J::COOL},     {-1.81f, 2.0f, J::BAD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(round_judging::Judge(-2.9f, -2.9f + c.offset, c.judgeHeight), c.expected);
    }
}

TEST(RoundJudgingTest, JudgeHeightFollowsTheSpeedUpToItsCap) {
    GameConstants::ResetToDefaults();
    EXPECT_FLOAT_EQ(round_judging::JudgeAreaHeight(6.25f, 6.25f), 1.0f);
    // The height is the speed over the base speed: 9.375 / 6.25 = 1.5.
    EXPECT_FLOAT_EQ(round_judging::JudgeAreaHeight(9.375f, 6.25f), 1.5f);
    // The plain ratio would be 9.6, so the cap decides the result.
    EXPECT_FLOAT_EQ(round_judging::JudgeAreaHeight(60.0f, 6.25f), GameConstants::MAX_TOUCH_AREA_SCALE);
    EXPECT_FLOAT_EQ(round_judging::JudgeAreaHeight(6.25f, 0.0f), 1.0f);  // no usable base speed
}

// A box reaches half a box size below its own position, whatever its length, so a hold of length 6
// at height 0 ends at 6 - half.
TEST(RoundJudgingTest, HitBoxesOfAShortAndALongBox) {
    GameConstants::ResetToDefaults();
    const float half = GameConstants::BOX_SIZE / 2.0f;
    const round_judging::BoxReach tap{1.0f, 0.0f, round_judging::UpperReach(0.0f, GameConstants::BOX_SIZE), false};
    const round_judging::BoxReach hold{1.0f, 0.0f, round_judging::UpperReach(0.0f, 6.0f), true};
    EXPECT_FLOAT_EQ(tap.upper, half);
    EXPECT_FLOAT_EQ(hold.upper, 6.0f - half);
    struct Case {
        glm::vec3 p;
        bool onTap, nearTap, onHold, nearHold;
    };
    const float reach = GameConstants::BOX_TOUCH_TOLERANCE;  // judge height 1
    // The margins only work while 0.8 lies between the strict and the near half width, and while
    // the touch tolerance, measured from the box position, exceeds half a box by more than 0.01.
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f}, true, true, true, true},
        {{1.0f + round_judging::TOUCH_HALF_WIDTH, 0.0f, 0.0f}, true, true, true, true},
        {{1.0f + 0.8f, 0.0f, 0.0f}, false, true, false, true},  // outside the strict width only
        {{1.0f + round_judging::NEAR_TOUCH_HALF_WIDTH + 0.01f, 0.0f, 0.0f}, false, false, false, false},
        {{1.0f, -half - 0.01f, 0.0f}, false, true, false, true},  // below the box, within the tolerance
        {{1.0f, -reach - 0.01f, 0.0f}, false, false, false, false},
        {{1.0f, half + 0.5f, 0.0f}, false, true, true, true},     // above a tap: near only
        {{1.0f, 6.0f - half + 0.5f, 0.0f}, false, false, false, false},  // a hold has no reach above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(round_judging::TouchOnBox(c.p, tap), c.onTap);
        EXPECT_EQ(round_judging::TouchNearBox(c.p, tap, 1.0f), c.nearTap);
        EXPECT_EQ(round_judging::TouchOnBox(c.p, hold), c.onHold);
        EXPECT_EQ(round_judging::TouchNearBox(c.p, hold, 1.0f), c.nearHold);
    }
    // A box counts as passed only beyond the same reach that limits near touches below it, so it
    // stays touchable until then.
    EXPECT_FALSE(round_judging::PassedTouchArea(-2.9f - reach + 0.01f, -2.9f, 1.0f));
    EXPECT_TRUE(round_judging::PassedTouchArea(-2.9f - reach - 0.01f, -2.9f, 1.0f));
}

TEST(RoundScoreTest, AccuracyRatingAndPointsAtTheirEdges) {
    // With nothing judged yet the accuracy is full, not a division by zero.
    EXPECT_FLOAT_EQ(round_score::Accuracy({}), 100.0f);
    // The four hit weights sum to 2.5 over 4 notes; the fifth count adds nothing but still
    // enlarges the total.
    EXPECT_FLOAT_EQ(round_score::Accuracy({1, 1, 1, 1, 0}), 62.5f);
    EXPECT_FLOAT_EQ(round_score::Accuracy({0, 0, 0, 0, 3}), 0.0f);
    EXPECT_FLOAT_EQ(round_score::Accuracy({2, 0, 0, 0, 1}), 66.66f);  // cut, not rounded
    EXPECT_FLOAT_EQ(round_score::PerfectPercent(1, 3), 33.33f);
    // An empty total gives 0 here, unlike the 100 of Accuracy.
    EXPECT_FLOAT_EQ(round_score::PerfectPercent(5, 0), 0.0f);
    // The result stays within 1 to 99, even for perfect or zero figures.
    EXPECT_EQ(round_score::TopPercent(100.0f, 100.0f), 1);
    EXPECT_EQ(round_score::TopPercent(0.0f, 0.0f), 99);
    EXPECT_EQ(round_score::TopPercent(80.0f, 40.0f), 20);
    EXPECT_EQ(round_score::TouchedBonus(J::PERFECT, 10, 3, 2, 1), 12);
    EXPECT_EQ(round_score::TouchedBonus(J::GOOD, 10, 3, 2, 1), 2);
    EXPECT_EQ(round_score::TouchedBonus(J::COOL, 10, 3, 2, 1), 1);
    EXPECT_EQ(round_score::TouchedBonus(J::BAD, 10, 3, 2, 1), 0);
    // Seconds become milliseconds cut to two decimals: 12.3456 gives 12.34, where rounding would
    // give 12.35. Trailing zeros are dropped, and a value cut to zero loses its minus sign.
    EXPECT_EQ(round_score::TimingText(0.0123456f), "12.34ms");
    EXPECT_EQ(round_score::TimingText(-0.005f), "-5ms");
    EXPECT_EQ(round_score::TimingText(-0.000001f), "0ms");
}

}  // namespace
}  // namespace nf
