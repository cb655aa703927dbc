// The mirrored hit geometry of the rising boxes (note-up round, upper half of the two-player
// round) beside the falling one, its pass test and the touch order with its ties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/process_state.hpp"
#include "foundation/game_constants.hpp"
#include "modes/mode_geometry.hpp"

namespace nf {
namespace {

using namespace mode_geometry;

class ModeGeometry : public ::testing::Test {
protected:
    void SetUp() override { ProcessState::ResetAll(); }   // DBSIZE 1.6, OBOXT 1.5
    void TearDown() override { ProcessState::ResetAll(); }
};

TEST_F(ModeGeometry, TightSpansOfFallingAndRisingBoxes) {
    struct Case {
        const char* what;
        float sizeY;
        bool rising;
        float lo, hi;   // relative to the box's y
    };
    const Case cases[] = {
        {"short falling", 0.0f, false, -0.8f, 0.8f},
        {"short rising", 0.0f, true, -0.8f, 0.8f},
        {"long falling: tail above", 3.0f, false, -0.8f, 2.2f},
        {"long rising: tail below", 3.0f, true, -2.2f, 0.8f},
        {"tail shorter than the box: the box's own half", 1.0f, true, -0.8f, 0.8f},
    };
    for (const Case& c : cases) {
        const float y = 10.0f;
        const Span s = TightSpan(y, c.sizeY, c.rising);
        EXPECT_FLOAT_EQ(s.lo, y + c.lo) << c.what;
        EXPECT_FLOAT_EQ(s.hi, y + c.hi) << c.what;
        // Both bounds count, a hair beyond does not.
        EXPECT_TRUE(s.Contains(s.lo) && s.Contains(s.hi)) << c.what;
        EXPECT_FALSE(s.Contains(s.lo - 1e-3f) || s.Contains(s.hi + 1e-3f)) << c.what;
    }
}

TEST_F(ModeGeometry, LooseSpansReachTxJBeyondTheHeadAndBeyondTheTailOnlyForShortBoxes) {
    // J = 2: G = 3.
    struct Case {
        const char* what;
        float sizeY;
        bool rising;
        float lo, hi;
    };
    const Case cases[] = {
        {"short falling", 0.0f, false, -3.0f, 3.0f + 0.8f},
        {"short rising", 0.0f, true, -3.0f - 0.8f, 3.0f},
        {"long rising (sizeY 3 >= 2.8): no margin past the tail", 3.0f, true, -2.2f, 3.0f},
        {"long falling", 3.0f, false, -3.0f, 2.2f},
        {"just under long (2.7): the tail margin stays", 2.7f, true, -3.0f - 1.9f, 3.0f},
    };
    for (const Case& c : cases) {
        const Span s = LooseSpan(0.0f, c.sizeY, c.rising, 2.0f);
        EXPECT_NEAR(s.lo, c.lo, 1e-5f) << c.what;
        EXPECT_NEAR(s.hi, c.hi, 1e-5f) << c.what;
    }
    // The columns: tight 0.79 and loose 1.09 either side, bounds included.
    EXPECT_TRUE(InTightColumn(0.79f, 0.0f) && InTightColumn(-0.79f, 0.0f));
    EXPECT_FALSE(InTightColumn(0.80f, 0.0f));
    EXPECT_TRUE(InLooseColumn(1.09f, 0.0f) && InLooseColumn(-1.09f, 0.0f));
    EXPECT_FALSE(InLooseColumn(1.10f, 0.0f));
}

TEST_F(ModeGeometry, ARisingBoxIsPassedOnceItsHeadIsMoreThan3Point8AboveTheLine) {
    // J 2, T 1.5, short box: y - 0.8 - 3 > P.
    struct Case {
        float headAboveLine;
        bool rising;
        bool passed;
    };
    const Case cases[] = {
        {3.8f, true, false},  {3.81f, true, true},   {-3.81f, true, false},
        {-3.8f, false, false}, {-3.81f, false, true}, {3.81f, false, false},
    };
    const float P = 4.2f;
    for (const Case& c : cases)
        EXPECT_EQ(PassedLine(P + c.headAboveLine, 0.0f, c.rising, P, 2.0f), c.passed)
            << c.headAboveLine << (c.rising ? " rising" : " falling");
}

TEST_F(ModeGeometry, TheTouchOrderPutsTheBoxNearestItsLineFirstAndKeepsTiesInScanOrder) {
    struct B {
        std::string name;
        int priority;
        float y;
    };
    auto order = [](std::vector<B> boxes, bool higherFirst) {
        SortForTouch(boxes, higherFirst, [](const B& b) { return b.priority; }, [](const B& b) { return b.y; });
        std::string out;
        for (const B& b : boxes) out += b.name;
        return out;
    };
    const std::vector<B> boxes = {{"a", 10, 1.0f}, {"b", 10, 3.0f}, {"c", 5, 9.0f}, {"d", 10, 3.0f}, {"e", 10, 2.0f}};
    // Priority first either way; then falling boxes lowest first, rising boxes highest first.
    EXPECT_EQ(order(boxes, false), "caebd");
    EXPECT_EQ(order(boxes, true), "cbdea");
    // Equal heights keep the order they were scanned in, whichever is compared first.
    EXPECT_EQ(order({{"x", 1, 0.0f}, {"y", 1, 0.0f}, {"z", 1, 0.0f}}, true), "xyz");
    EXPECT_EQ(order({{"z", 1, 0.0f}, {"y", 1, 0.0f}, {"x", 1, 0.0f}}, false), "zyx");
}

}  // namespace
}  // namespace nf
