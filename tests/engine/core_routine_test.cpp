/*
 * Pins down when coroutines resume, and what stops them, by comparing recorded marks with exact
 * expected lists. Marks go into the shared Events() list, stamped with the frame number and with
 * g_phase, which PhaseMarks and two frame hooks keep up to date. Most behaviour is covered by one
 * table-driven test; the separate tests at the end cover waiting on other routines and operations,
 * refused starts and detached runners.
 */
#include <gtest/gtest.h>

#include "core_test_util.hpp"

namespace nf::test {
namespace {

// A host whose routines record "<tag>@<frame>:<phase>" where phase is the frame phase the
// routine resumed in (read from the host's phase marks).
std::string g_phase;

// Only writes the phase name. A routine that resumes later in the same phase then picks that name
// up through mark().
class PhaseMarks : public MonoBehaviour {
public:
    static constexpr int ExecutionOrder = -1000;

protected:
    void FixedUpdate() override { g_phase = "fixed"; }
    void Update() override { g_phase = "update"; }
    void LateUpdate() override { g_phase = "late"; }
};

class Host : public MonoBehaviour {};

// For example, tag "a.after" in the update phase of frame 2 becomes "a.after@2:update".
void mark(const std::string& tag) { Events().push_back(tag + "@" + std::to_string(Time::frameCount) + ":" + g_phase); }

// One row of the table. act runs between frames 1 and 2, then the test steps the given number of
// frames of dt seconds. The expected list must match in full and in order, so a resume too many
// fails just like one too few.
struct RoutineCase {
    const char* name;
    std::function<void(HeadlessHarness&, Host*)> act;
    int frames;
    float dt;
    std::vector<std::string> expected;
};

class RoutineTable : public ::testing::TestWithParam<RoutineCase> {};

TEST_P(RoutineTable, Resumes) {
    HeadlessHarness h;
    // The two hooks bracket the end-of-frame wait: a routine resumed between them reads "render",
    // while one resumed after this hook would read "eof-hook".
    int hook = FrameHooks::Add(FramePhase::EndOfFrame, [] { g_phase = "eof-hook"; });
    int hook2 = FrameHooks::Add(FramePhase::Render, [] { g_phase = "render"; });
    SceneObject* marks = SceneObject::Create("Marks");
    marks->AddComponent<PhaseMarks>();
    // This warm-up makes the current frame 1, which is why marks made inside act read "@1". Its
    // own events are dropped below.
    h.Step(1, GetParam().dt);   // marks started
    Events().clear();
    // Marks made directly in act, before the next frame begins, carry this phase.
    g_phase = "outside";
    Host* host = SceneObject::Create("Host")->AddComponent<Host>();
    GetParam().act(h, host);
    h.Step(GetParam().frames, GetParam().dt);
    FrameHooks::Remove(hook);
    FrameHooks::Remove(hook2);
    EXPECT_EQ(Events(), GetParam().expected);
}

// The tag is taken by value so that it lives in the coroutine frame across the wait. The first
// mark is made inside StartCoroutine, the second once y is over.
Coroutine Waits(Yield y, std::string tag) {
    mark(tag + ".first");
    co_yield y;
    mark(tag + ".after");
}

Coroutine Inner() {
    mark("inner.first");
    co_yield nullptr;
    mark("inner.end");
}
// Yielding a routine runs it to its end before this one goes on. Inner's first step happens at
// once, and its end and "outer.after" fall in the same frame, 2.
Coroutine Outer() {
    mark("outer.first");
    co_yield Inner();
    mark("outer.after");
}
// Drives Inner by hand: MoveNext runs it to its next yield, and Current passes that wait on to the
// scheduler. When MoveNext returns false in frame 2, "hand.after" follows without another frame's
// delay.
Coroutine HandStepped() {
    Coroutine inner = Inner();
    while (inner.MoveNext()) co_yield inner.Current();
    mark("hand.after");
}
// Throws on its second step, so the exception surfaces during a frame and not inside
// StartCoroutine.
Coroutine Throws() {
    mark("throws.first");
    co_yield nullptr;
    throw std::runtime_error("bad step");
}
// Yields before marking, so its marks fall in frames 2 and 3.
Coroutine Steady() {
    for (int i = 0; i < 2; ++i) {
        co_yield nullptr;
        mark("steady");
    }
}

// The row name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores. In the timed rows the wait starts in frame 1: one second at 0.02 s a frame
// takes 50 frames and ends in frame 51.
INSTANTIATE_TEST_SUITE_P(
    Core, RoutineTable,
    ::testing::Values(
        RoutineCase{"FirstStepInsideStart_NextFrameLater",
                    [](HeadlessHarness&, Host* host) {
                        host->StartCoroutine(Waits(nullptr, "a"));
                        mark("returned");
                    },
                    2, 0.02f, {"a.first@1:outside", "returned@1:outside", "a.after@2:update"}},
        RoutineCase{"WaitZeroSeconds_ResumesNextFrame",
                    [](HeadlessHarness&, Host* host) { host->StartCoroutine(Waits(WaitForSeconds{0.0f}, "z")); }, 2, 0.02f,
                    {"z.first@1:outside", "z.after@2:update"}},
        RoutineCase{"WaitOneSecond_50FramesOf20ms",
                    [](HeadlessHarness&, Host* host) { host->StartCoroutine(Waits(WaitForSeconds{1.0f}, "s")); }, 60, 0.02f,
                    {"s.first@1:outside", "s.after@51:update"}},
        RoutineCase{"TimeScaleTwo_HalvesRealLength",
                    [](HeadlessHarness&, Host* host) {
                        // Each 0.02 s frame now counts as 0.04 s, so one second takes 25 frames
                        // and the routine resumes in frame 26 instead of 51.
                        Time::timeScale = 2.0f;
                        host->StartCoroutine(Waits(WaitForSeconds{1.0f}, "s2"));
                    },
                    60, 0.02f, {"s2.first@1:outside", "s2.after@26:update"}},
        RoutineCase{"RealtimeWait_IgnoresTimeScale",
                    [](HeadlessHarness&, Host* host) {
                        // Scaled time stands still here, yet 0.1 s of real time still passes in
                        // five frames, giving frame 6.
                        Time::timeScale = 0.0f;
                        host->StartCoroutine(Waits(WaitForSecondsRealtime{0.1f}, "rt"));
                    },
                    10, 0.02f, {"rt.first@1:outside", "rt.after@6:update"}},
        RoutineCase{"EndOfFrame_AfterRenderBeforeEofHooks",
                    [](HeadlessHarness&, Host* host) { host->StartCoroutine(Waits(WaitForEndOfFrame{}, "e")); }, 1, 0.02f,
                    {"e.first@1:outside", "e.after@2:render"}},
        RoutineCase{"FixedUpdateWait_InFixedPhase",
                    [](HeadlessHarness&, Host* host) { host->StartCoroutine(Waits(WaitForFixedUpdate{}, "f")); }, 1, 0.02f,
                    {"f.first@1:outside", "f.after@2:fixed"}},
        RoutineCase{"WaitUntil_TestedOncePerFrame",
                    [](HeadlessHarness&, Host* host) {
                        // The predicate is not called when the wait begins. It is false in frame 2
                        // and true in frame 3, where the routine resumes at once; the last step
                        // adds nothing.
                        host->StartCoroutine(Waits(WaitUntil{[] {
                                                       mark("pred");
                                                       return Time::frameCount >= 3;
                                                   }},
                                                   "u"));
                    },
                    3, 0.02f, {"u.first@1:outside", "pred@2:update", "pred@3:update", "u.after@3:update"}},
        RoutineCase{"NestedRoutine_RunsToItsEndThenOuterGoesOn",
                    [](HeadlessHarness&, Host* host) { host->StartCoroutine(Outer()); }, 3, 0.02f,
                    {"outer.first@1:outside", "inner.first@1:outside", "inner.end@2:update", "outer.after@2:update"}},
        RoutineCase{"HandSteppedInner_ReyieldsItsWaits",
                    [](HeadlessHarness&, Host* host) { host->StartCoroutine(HandStepped()); }, 3, 0.02f,
                    {"inner.first@1:outside", "inner.end@2:update", "hand.after@2:update"}},
        RoutineCase{"Exception_EndsOnlyItsRoutine",
                    [](HeadlessHarness&, Host* host) {
                        // Started first on the same host, so this shows that its exception in
                        // frame 2 does not keep Steady from resuming in that frame and the next.
                        host->StartCoroutine(Throws());
                        host->StartCoroutine(Steady());
                    },
                    3, 0.02f, {"throws.first@1:outside", "steady@2:update", "steady@3:update"}},
        RoutineCase{"OwnerDeactivatedMidWait_NeverResumes",
                    [](HeadlessHarness& h, Host* host) {
                        host->StartCoroutine(Waits(WaitForSeconds{0.05f}, "d"));
                        // One frame covers 0.02 of the 0.05 s, so the routine is still waiting
                        // when its owner is switched off.
                        h.Step(1);
                        host->gameObject()->SetActive(false);
                        host->gameObject()->SetActive(true);
                    },
                    10, 0.02f, {"d.first@1:outside"}},
        RoutineCase{"ParentDeactivated_StopsChildOwnersRoutine",
                    [](HeadlessHarness&, Host* host) {
                        SceneObject* parent = SceneObject::Create("Parent");
                        host->gameObject()->SetParent(parent);
                        host->StartCoroutine(Waits(nullptr, "p"));
                        // Off and on again with no frame between: the routine must be stopped by
                        // the SetActive call itself, as a check at the next resume would find the
                        // child active.
                        parent->SetActive(false);
                        parent->SetActive(true);
                    },
                    3, 0.02f, {"p.first@1:outside"}},
        RoutineCase{"DisabledComponent_RoutineStillResumes",
                    [](HeadlessHarness&, Host* host) {
                        host->StartCoroutine(Waits(nullptr, "en"));
                        // Unlike deactivating the object, disabling the component leaves its
                        // routines running.
                        host->SetEnabled(false);
                    },
                    2, 0.02f, {"en.first@1:outside", "en.after@2:update"}},
        RoutineCase{"OwnerDestroyed_Stops",
                    [](HeadlessHarness&, Host* host) {
                        host->StartCoroutine(Waits(nullptr, "x"));
                        // Destroys the component, not its object; that is enough to end the
                        // routine.
                        Destroy(host);
                    },
                    3, 0.02f, {"x.first@1:outside"}},
        RoutineCase{"StopCoroutine_EndsWithoutRemainingSteps",
                    [](HeadlessHarness&, Host* host) {
                        RoutineHandle r = host->StartCoroutine(Waits(nullptr, "st"));
                        EXPECT_TRUE(r.running());
                        host->StopCoroutine(r);
                        // The handle reports the stop immediately, without a frame passing.
                        EXPECT_FALSE(r.running());
                    },
                    3, 0.02f, {"st.first@1:outside"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(CoreRoutine, WaitForAnotherRoutineAndAsyncOperation) {
    HeadlessHarness h;
    Host* host = SceneObject::Create("Host")->AddComponent<Host>();
    // Lets the test choose the moment the operation completes.
    struct Op : AsyncOperation {
        void Finish() { Complete(); }
    };
    auto op = std::make_shared<Op>();
    RoutineHandle first = host->StartCoroutine([]() -> Coroutine {
        co_yield WaitForSeconds{0.1f};
    }());
    int stage = 0;
    // The handle and operation are copied into the coroutine frame; stage is a reference and has
    // to outlive the routine.
    host->StartCoroutine([](RoutineHandle f, std::shared_ptr<Op> o, int& s) -> Coroutine {
        co_yield f;
        s = 1;
        co_yield o;
        s = 2;
    }(first, op, stage));
    // Three frames make 0.06 s, short of the first routine's 0.1 s; the five after that take it
    // past the end.
    h.Step(3, 0.02f);
    EXPECT_EQ(stage, 0);
    h.Step(5, 0.02f);
    EXPECT_EQ(stage, 1);
    op->Finish();
    h.Step(1, 0.02f);
    EXPECT_EQ(stage, 2);
}

TEST(CoreRoutine, StartOnInactiveObjectRefused) {
    HeadlessHarness h;
    Host* host = SceneObject::Create("Off")->AddComponent<Host>();
    host->gameObject()->SetActive(false);
    // A refused start still returns a handle, one that is not running.
    RoutineHandle r = host->StartCoroutine(Waits(nullptr, "never"));
    EXPECT_FALSE(r.running());
    EXPECT_TRUE(h.log.contains("Coroutine couldn't be started because the object \"Off\""));
}

TEST(CoreRoutine, DetachedRunnerSurvivesSceneChangeAndRemovesItself) {
    HeadlessHarness h;
    SceneManager::RegisterScene("RoutineTestA", [] { SceneObject::Create("A"); });
    SceneManager::RegisterScene("RoutineTestB", [] { SceneObject::Create("B"); });
    h.LoadScene("RoutineTestA");
    bool finished = false;
    // No host is passed in; the routine runs on an object named "RoutineRunner" that stays until
    // it finishes.
    RunDetached([](bool& f) -> Coroutine {
        co_yield WaitForSeconds{0.1f};
        f = true;
    }(finished));
    EXPECT_TRUE(h.Exists("RoutineRunner"));
    SceneManager::LoadScene("RoutineTestB");
    // Enough for the scene switch, but only 0.04 s of the 0.1 s wait, so the runner must still be
    // there.
    h.Step(2, 0.02f);
    EXPECT_TRUE(h.Exists("B"));
    EXPECT_TRUE(h.Exists("RoutineRunner"));
    h.Step(10, 0.02f);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(h.Exists("RoutineRunner"));
}

}  // namespace
}  // namespace nf::test
