/*
 * Drives a HeadlessHarness through scripted frames and checks what the static Time, Clock and
 * Input classes then report. Time moves when the test steps or advances it, so the expected
 * numbers are exact sums. The random tests need no harness and rely on seeding instead.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "core_test_util.hpp"

namespace nf::test {
namespace {

TEST(CoreTime, ClocksScaledUnscaledRealAndWall) {
    HeadlessHarness h;
    h.Step(10, 0.1f);
    EXPECT_EQ(Time::frameCount, 10);
    EXPECT_NEAR(Time::time, 1.0f, 1e-5f);
    Time::timeScale = 0.5f;
    // Ten frames of 0.1 s at half scale add 0.5 s to the scaled clock (1.0 to 1.5) but a full
    // second to the unscaled one (1.0 to 2.0).
    h.Step(10, 0.1f);
    EXPECT_NEAR(Time::time, 1.5f, 1e-5f);
    EXPECT_NEAR(Time::unscaledTime, 2.0f, 1e-5f);
    EXPECT_NEAR(Time::deltaTime, 0.05f, 1e-6f);
    // Real time passes without a frame: 2.0 + 5.0 = 7.0, while the scaled clock stays at 1.5.
    h.AdvanceRealTime(5.0);
    EXPECT_NEAR(Time::realtimeSinceStartup, 7.0f, 1e-5f);
    EXPECT_NEAR(Time::time, 1.5f, 1e-5f);

    int64_t before = Clock::UnixSeconds();
    EXPECT_EQ(before, 1767225600);
    h.AdvanceWallClock(std::chrono::hours(25));
    EXPECT_EQ(Clock::UnixSeconds(), before + 25 * 3600);
    h.wallClock().SetUtcOffsetMinutes(120);
    EXPECT_EQ(Clock::Now() - Clock::UtcNow(), std::chrono::minutes(120));
}

class FixedCounter : public MonoBehaviour {
public:
    int fixed = 0;

protected:
    void FixedUpdate() override { ++fixed; }
};

TEST(CoreTime, FixedStepsCatchUpAtTwentyMilliseconds) {
    HeadlessHarness h;
    auto* c = SceneObject::Create("F")->AddComponent<FixedCounter>();
    h.Step(1, 0.01f);   // Start runs after this frame's fixed steps
    h.Step(10, 0.05f);  // 0.5 s -> 25 steps
    // 0.01 + 0.5 = 0.51 s holds 25 whole steps of 0.02 s, and the spare 0.01 s carries over.
    EXPECT_EQ(c->fixed, 25);
    h.Step(1, 2.0f);    // clamped to maximumDeltaTime: 0.01 left over + 1/3 s -> 17 steps
    EXPECT_EQ(c->fixed, 42);
}

TEST(CoreRandom, SeededRangesAndGuid) {
    Random::Seed(123);
    std::vector<int> a;
    for (int i = 0; i < 50; ++i) a.push_back(Random::Range(0, 4));
    Random::Seed(123);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 4), a[static_cast<size_t>(i)]);
    // Four values in 50 draws could in theory miss one, but the fixed seed makes the outcome the
    // same on each run.
    std::set<int> seen(a.begin(), a.end());
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));   // max exclusive
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        float f = Random::Range(-2.0f, 2.0f);
        EXPECT_TRUE(f >= -2.0f && f <= 2.0f);
        glm::vec3 p = Random::insideUnitSphere();
        EXPECT_LE(p.x * p.x + p.y * p.y + p.z * p.z, 1.0f);
    }
    // The third group must start with 4 (the version) and the fourth with 8, 9, a or b (the
    // variant).
    std::regex v4("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    std::string g1 = NewGuid(), g2 = NewGuid();
    EXPECT_TRUE(std::regex_match(g1, v4)) << g1;
    EXPECT_NE(g1, g2);
}

TEST(CoreInput, SnapshotPerScriptedFrame) {
    HeadlessHarness h;
    h.Touch(3, TouchPhase::Began, {100, 200});
    h.PressKey("space");
    // Frame 1 is the first one stepped, so this click lands together with the touch and the key
    // press.
    h.InputAt(1).mouseDown[0] = true;
    h.Step(1);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);   // out of range: default touch
    EXPECT_TRUE(Input::GetKeyDown("space"));
    EXPECT_TRUE(Input::GetKey("space"));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Nothing is scripted for the second frame, so the touch is gone and the key reads as
    // released.
    h.Step(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey("space"));
    EXPECT_TRUE(Input::GetKeyUp("space"));
}

}  // namespace
}  // namespace nf::test
