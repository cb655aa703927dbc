/*
 * Starts delayed calls as coroutines on a host component and steps a headless harness in 0.1 s
 * frames until the action has or has not run. The expected frame count depends on the global time
 * scale, which the first test changes for each case and puts back to 1 at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/harness.hpp"
#include "foundation/delayed_call.hpp"

namespace {

class Host : public nf::MonoBehaviour {};

TEST(DelayedCall, WaitsGameTimeOnItsOwnerAndNeverRunsInsideTheStart) {
    nf::HeadlessHarness h;
    auto* host = nf::SceneObject::Create("Host")->AddComponent<Host>();
    struct Case {
        float time;
        float timeScale;
        int framesUntilRun;  // at 0.1 s per frame
    };
    // The wait divided by scaled frame time gives the count: 0.5 / (0.1 * 2) = 2.5, so the third
    // frame.
    const Case cases[] = {{0.0f, 1.0f, 1}, {-1.0f, 1.0f, 1}, {0.5f, 1.0f, 5}, {0.5f, 2.0f, 3}, {0.5f, 0.5f, 10}};
    for (const auto& c : cases) {
        nf::Time::timeScale = c.timeScale;
        int runs = 0, frames = 0;
        host->StartCoroutine(nf::DelayedCall::InvokeAfterDelay(c.time, [&] { ++runs; }));
        EXPECT_EQ(runs, 0) << "never during the call that starts it";
        while (runs == 0 && frames < 50) {
            h.Step(1, 0.1f);
            ++frames;
        }
        EXPECT_EQ(runs, 1);
        EXPECT_NEAR(frames, c.framesUntilRun, 1) << c.time << " at scale " << c.timeScale;
    }
    nf::Time::timeScale = 1.0f;
}

TEST(DelayedCall, EmptyActionAndDeactivatedOwner) {
    nf::HeadlessHarness h;
    auto* host = nf::SceneObject::Create("Host")->AddComponent<Host>();
    auto empty = host->StartCoroutine(nf::DelayedCall::InvokeAfterDelay(0.2f, {}));
    h.Step(5, 0.1f);
    EXPECT_FALSE(empty.running());
    int runs = 0;
    host->StartCoroutine(nf::DelayedCall::InvokeAfterDelay(0.3f, [&] { ++runs; }));
    h.Step(1, 0.1f);
    host->gameObject()->SetActive(false);
    h.Step(1, 0.1f);
    host->gameObject()->SetActive(true);
    // A full second exceeds the 0.3 s wait, so deactivation cancelled the call rather than pausing
    // it.
    h.Step(10, 0.1f);
    EXPECT_EQ(runs, 0);
}

}  // namespace
