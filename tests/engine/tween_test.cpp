/*
 * Drives the tween engine directly, without scene or harness, by feeding it frame times and
 * reading plain variables that the tweens write through setter functions. Linear easing is used in
 * most tests, so the expected value is simply the share of time passed. The tests go from single
 * values over loops, kills and time scale to sequences, shakes and callbacks that change the set
 * of running tweens. That set is shared by the whole process, which is why it is emptied around
 * each fixture test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/tween.hpp"

using nf::Ease;
using nf::LoopType;
using nf::Tween;
using nf::Tweens;

namespace {

class TweenTest : public ::testing::Test {
protected:
    // Cleared before and after: a tween left running would hold references to locals of a finished
    // test and spoil the active counts.
    void SetUp() override { Tweens::KillAll(); }
    void TearDown() override { Tweens::KillAll(); }

    // A negative unscaledDt means "same as dt". Zero can't be that marker, since it is a
    // legitimate frame time.
    static void Run(int frames, float dt, float unscaledDt = -1.0f) {
        for (int i = 0; i < frames; ++i) Tweens::Update(dt, unscaledDt < 0 ? dt : unscaledDt);
    }

    float x = 0.0f;
    // Captures the fixture, so the tween must not outlive it; TearDown sees to that.
    Tween MoveX(float end, float duration) {
        return Tweens::To([this] { return x; }, [this](float v) { x = v; }, end, duration).SetEase(Ease::Linear);
    }
};

TEST(TweenEase, EndpointsAndMidpoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // InOutQuad follows 2t² in its first half, so 0.25 gives 0.125, and mirrors it in the second.
    // The last two rows lie outside 0..1 and must be clamped to the end points.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f},  {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::OutBounce, 1.0f, 1.0f},    {Ease::InOutBounce, 0.0f, 0.0f},   {Ease::InOutBounce, 1.0f, 1.0f},
        {Ease::OutQuad, 2.0f, 1.0f},      {Ease::InQuad, -1.0f, 0.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(nf::EaseValue(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
}

TEST_F(TweenTest, StartValueIsReadOnFirstStepAfterDelay) {
    x = 1.0f;
    MoveX(3.0f, 1.0f).SetDelay(0.5f);
    x = 2.0f;  // changed before the tween starts: the tween starts from here
    Run(5, 0.1f);
    // Five frames of 0.1 s are used up by the delay, so nothing has been written yet.
    EXPECT_FLOAT_EQ(x, 2.0f);
    Run(5, 0.1f);  // 0.5 s into the tween
    // Halfway from 2 to 3. Reading the start at creation would have given 2 instead, halfway from
    // 1.
    EXPECT_NEAR(x, 2.5f, 1e-4f);
    Run(10, 0.1f);
    EXPECT_FLOAT_EQ(x, 3.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ZeroDurationAppliesAndCompletesOnFirstUpdate) {
    int completes = 0;
    MoveX(5.0f, 0.0f).OnComplete([&] { ++completes; });
    // Creating the tween writes nothing, even with no duration; the value changes in the first
    // update.
    EXPECT_FLOAT_EQ(x, 0.0f);
    // A frame of zero length is enough, so completion must not depend on time passing.
    Run(1, 0.0f);
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_EQ(completes, 1);
    Run(3, 0.1f);
    // Later updates must not complete the tween a second time.
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncremental) {
    struct Case {
        LoopType type;
        float afterOneAndHalf;
        float atEnd;
    };
    // Values at 1.5 s and after the end. Restart begins again from 0, Incremental adds each loop
    // to the last, reaching 3 after three. Yoyo runs up, down, up and so ends at 1.
    const Case cases[] = {
        {LoopType::Restart, 0.5f, 1.0f},
        {LoopType::Yoyo, 0.5f, 1.0f},  // loop 2 of 3 plays back: at 1.5 s it is halfway down
        {LoopType::Incremental, 1.5f, 3.0f},
    };
    for (const auto& c : cases) {
        x = 0.0f;
        int steps = 0, completes = 0;
        MoveX(1.0f, 1.0f).SetLoops(3, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
        Run(15, 0.1f);
        EXPECT_NEAR(x, c.afterOneAndHalf, 1e-4f) << static_cast<int>(c.type);
        // Brings the total to 3.5 s, past the 3 s of all loops, to show that the value then rests.
        Run(20, 0.1f);
        EXPECT_NEAR(x, c.atEnd, 1e-4f) << static_cast<int>(c.type);
        // The last loop counts as a step too, next to the single final completion.
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, KillByIdAndTargetWithAndWithoutCompleting) {
    int completes = 0;
    float y = 0.0f;
    // Used for its address alone; a target is a key for finding the tween, not something it writes
    // to.
    int targetKey = 0;
    MoveX(10.0f, 1.0f).SetId("move").OnComplete([&] { ++completes; });
    Tweens::To([&] { return y; }, [&](float v) { y = v; }, 10.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetTarget(&targetKey)
        .OnComplete([&] { ++completes; });
    Run(2, 0.1f);
    EXPECT_EQ(Tweens::KillById("move", false), 1);
    EXPECT_NEAR(x, 2.0f, 1e-4f);
    // A kill without completing skips the callback, while the one by target below applies the end
    // value and calls it.
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(Tweens::IsTweeningTarget(&targetKey));
    EXPECT_EQ(Tweens::KillByTarget(&targetKey, true), 1);
    EXPECT_FLOAT_EQ(y, 10.0f);
    EXPECT_EQ(completes, 1);
    Run(10, 0.1f);
    EXPECT_NEAR(x, 2.0f, 1e-4f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(Tweens::IsTweeningId("move"));
}

TEST_F(TweenTest, GoneTargetKillsWithoutWritingOrCallbacks) {
    bool alive = true;
    int completes = 0, updates = 0;
    // The function passed with the target tells whether it still exists. The engine has to ask
    // before it writes or calls back.
    MoveX(10.0f, 1.0f).SetTarget(&alive, [&] { return alive; }).OnComplete([&] { ++completes; }).OnUpdate([&] {
        ++updates;
    });
    Run(3, 0.1f);
    float before = x;
    alive = false;
    Run(20, 0.1f);
    EXPECT_FLOAT_EQ(x, before);
    EXPECT_EQ(completes, 0);
    // One update for each of the three frames before the target went away, and none after.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTimeScale) {
    float y = 0.0f;
    MoveX(1.0f, 1.0f);
    Tweens::To([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    // Passes different scaled and unscaled times, the way a paused game would.
    Run(5, 0.0f, 0.1f);  // time scale 0: only the unscaled tween moves
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_NEAR(y, 0.5f, 1e-4f);
}

TEST_F(TweenTest, SequenceAppendJoinIntervalAndCallbacksInOrder) {
    std::vector<std::string> events;
    float y = 0.0f;
    auto seq = Tweens::CreateSequence();
    // The timeline: x moves from 0 to 1 s with y joined at its start, the pause lasts until 1.5 s,
    // then comes the callback, and the second move ends at 2.5 s.
    seq.Append(MoveX(1.0f, 1.0f).OnComplete([&] { events.push_back("x"); }))
        .Join(Tweens::To([&] { return y; }, [&](float v) { y = v; }, 2.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
            events.push_back("y");
        }))
        .AppendInterval(0.5f)
        .AppendCallback([&] { events.push_back("cb"); })
        .Append(MoveX(0.0f, 1.0f));
    seq.AsTween().OnComplete([&] { events.push_back("seq"); });
    EXPECT_EQ(Tweens::ActiveCount(), 1);  // children run inside the sequence only
    Run(5, 0.1f);
    EXPECT_NEAR(x, 0.5f, 1e-4f);
    EXPECT_NEAR(y, 2.0f, 1e-4f);
    Run(10, 0.1f);  // 1.5 s: interval just ended
    EXPECT_NEAR(x, 1.0f, 1e-4f);
    Run(6, 0.1f);  // 2.1 s: second move started from where the first ended
    // 0.6 s into the move from 1 back to 0. Had it read its start when the sequence was built, it
    // would have run from 0 to 0.
    EXPECT_NEAR(x, 0.4f, 1e-3f);
    Run(10, 0.1f);
    EXPECT_NEAR(x, 0.0f, 1e-4f);
    // y comes before x although it was added later, because its half second ends first. The
    // sequence reports after all its parts.
    EXPECT_EQ(events, (std::vector<std::string>{"y", "x", "cb", "seq"}));
}

TEST_F(TweenTest, ShakeAndPunchEndOnTheStartValue) {
    glm::vec3 p(1.0f, 2.0f, 3.0f);
    float maxOffset = 0.0f;
    auto get = [&] { return p; };
    auto set = [&](glm::vec3 v) {
        p = v;
        // Keeps the largest distance from the start, as the final value alone wouldn't show that
        // anything shook.
        maxOffset = std::max(maxOffset, std::abs(v.x - 1.0f));
    };
    // Fixes the random directions, so the range checks below give the same result in each run.
    Tweens::Seed(7);
    Tweens::Shake(get, set, 0.5f, glm::vec3(0.3f, 0.3f, 0.0f), 10, 90.0f, true);
    // One second, twice the shake's length, so the return to the start value is complete.
    Run(60, 1.0f / 60.0f);
    EXPECT_GT(maxOffset, 0.05f);
    EXPECT_LE(maxOffset, 0.3f * 1.8f);
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.y, 2.0f);
    Tweens::Punch(get, set, glm::vec3(0.5f, 0.0f, 0.0f), 0.4f, 5, 0.5f);
    Run(60, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(p.x, 1.0f);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
    int seconds = 0;
    Tween second;
    // Runs while the engine is going through its tweens: one is removed and one added in the
    // middle of an update, and both must leave that pass intact.
    MoveX(1.0f, 0.2f).OnComplete([&] {
        Tweens::KillById("other");
        second = Tweens::Float(0.0f, 1.0f, 0.2f, [&](float) { ++seconds; });
    });
    float z = 0.0f;
    Tweens::To([&] { return z; }, [&](float v) { z = v; }, 1.0f, 5.0f).SetId("other");
    Run(3, 0.1f);
    EXPECT_FALSE(Tweens::IsTweeningId("other"));
    // The first tween ends after 0.2 s, so after three frames the new one still has part of its
    // own 0.2 s to run.
    EXPECT_TRUE(second.IsActive());
    Run(3, 0.1f);
    EXPECT_FALSE(second.IsActive());
    EXPECT_GE(seconds, 2);
}

}  // namespace
