/*
 * Checks when component callbacks run, relative both to the call that causes them and to each
 * other. Recorder components append a line to a shared event list for each callback, the tests
 * push markers of their own between calls, and the whole sequence is compared. Awake, OnEnable and
 * OnDisable show up inside the causing call, whereas Start, Update and LateUpdate need a stepped
 * frame. The list outlives a single step, so tests clear it where setup events would get in the
 * way.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core_test_util.hpp"

namespace nf::test {
namespace {

// The lower value runs first. A plain Recorder falls between this class and the next, whatever
// order they were added in.
class Early : public Recorder {
public:
    static constexpr int ExecutionOrder = -10;
};
class Late : public Recorder {
public:
    static constexpr int ExecutionOrder = 10;
};

// One row of the table below. The act may step frames itself, and those events count towards the
// expected list too.
struct LifecycleCase {
    const char* name;
    std::function<void(HeadlessHarness&)> act;   // runs before one stepped frame
    std::vector<std::string> expected;           // events during act + that frame
};

class LifecycleTable : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleTable, CallbackOrder) {
    HeadlessHarness h;
    // The event list is reached through a function and not owned by the harness, so a new harness
    // alone does not empty it.
    Events().clear();
    GetParam().act(h);
    h.Step(1);
    // Compares the whole list, so an extra or repeated callback fails as surely as a missing one.
    EXPECT_EQ(Events(), GetParam().expected);
}

// On an active object, Awake and OnEnable run inside AddComponent, so both carry the default
// label. On an inactive object they wait, and by then the label is set.
Recorder* add(SceneObject* o, const std::string& label) {
    auto* r = o->AddComponent<Recorder>();
    r->label = label;   // too late for Awake's label: Awake records with the default "R"
    return r;
}

// The name of each row becomes part of the test's name through the lambda at the end, so row names
// must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Core, LifecycleTable,
    ::testing::Values(
        LifecycleCase{"AddToActive_AwakeAndEnableInCall_FieldsSeenByStart",
                      [](HeadlessHarness&) {
                          auto* r = add(SceneObject::Create("A"), "A");
                          // Set after AddComponent has returned, yet Start reports 7. This is what
                          // lets calling code fill in fields between Awake and Start.
                          r->value = 7;
                          Events().push_back("returned");
                      },
                      {"R.Awake", "R.OnEnable", "returned", "A.Start(7)", "A.Update", "A.LateUpdate"}},
        LifecycleCase{"CreatedInactive_WakesOnFirstActivation",
                      [](HeadlessHarness&) {
                          SceneObject* o = SceneObject::Create("B");
                          // Deactivated before the component is added, so even Awake is held back
                          // until the first activation.
                          o->SetActive(false);
                          add(o, "B");
                          Events().push_back("added");
                          o->SetActive(true);
                          Events().push_back("activated");
                      },
                      {"added", "B.Awake", "B.OnEnable", "activated", "B.Start(0)", "B.Update", "B.LateUpdate"}},
        LifecycleCase{"DeactivateParent_DisablesChildSynchronously",
                      [](HeadlessHarness&) {
                          SceneObject* p = SceneObject::Create("P");
                          SceneObject* c = SceneObject::Create("C", p);
                          add(c, "C");
                          // Drops the Awake and OnEnable lines from the setup, so the expected
                          // list begins with the deactivation.
                          Events().clear();
                          // The parent is switched off and on before any frame has run. The child
                          // hears of both inside the calls, and still gets a single Start
                          // afterwards.
                          p->SetActive(false);
                          Events().push_back("off");
                          p->SetActive(true);
                          Events().push_back("on");
                      },
                      {"C.OnDisable", "off", "C.OnEnable", "on", "C.Start(0)", "C.Update", "C.LateUpdate"}},
        LifecycleCase{"DisabledBehaviour_NoStartUntilEnabled",
                      [](HeadlessHarness& h) {
                          auto* r = add(SceneObject::Create("D"), "D");
                          // Disabled after OnEnable but before its first frame. The stepped frame
                          // then adds nothing, and enabling again brings OnEnable without a second
                          // Awake.
                          r->SetEnabled(false);
                          h.Step(1);
                          Events().push_back("frame1");
                          r->SetEnabled(true);
                      },
                      {"R.Awake", "R.OnEnable", "D.OnDisable", "frame1", "D.OnEnable", "D.Start(0)", "D.Update",
                       "D.LateUpdate"}},
        LifecycleCase{"UpdateOrder_ExecutionOrderThenCreation",
                      [](HeadlessHarness&) {
                          SceneObject* o = SceneObject::Create("O");
                          // Added as late, mid1, early, so plain creation order would give a
                          // different result. mid1 and mid2 have equal order and keep the order of
                          // creation, even across objects. Each phase finishes for all components
                          // before the next one begins.
                          o->AddComponent<Late>()->label = "late";
                          o->AddComponent<Recorder>()->label = "mid1";
                          o->AddComponent<Early>()->label = "early";
                          SceneObject::Create("O2")->AddComponent<Recorder>()->label = "mid2";
                          Events().clear();
                      },
                      {"early.Start(0)", "mid1.Start(0)", "mid2.Start(0)", "late.Start(0)", "early.Update", "mid1.Update",
                       "mid2.Update", "late.Update", "early.LateUpdate", "mid1.LateUpdate", "mid2.LateUpdate",
                       "late.LateUpdate"}},
        LifecycleCase{"Destroy_DeferredToEndOfFrame",
                      [](HeadlessHarness& h) {
                          auto* r = add(SceneObject::Create("E"), "E");
                          // Gets Start and the first updates out of the way, so what remains in
                          // the list comes from the destruction.
                          h.Step(1);
                          Events().clear();
                          // The request itself runs no callbacks: the marker comes before
                          // OnDisable. The object also gets no Update in the frame that removes
                          // it.
                          Destroy(r->gameObject());
                          Events().push_back("asked");
                      },
                      {"asked", "E.OnDisable", "E.OnDestroy"}},
        LifecycleCase{"InstantiateActiveTemplate_AwakeInsideCall",
                      [](HeadlessHarness&) {
                          SceneObject* tmpl = SceneObject::CreateTemplate("T");
                          // A template does not wake its components, so the label is in place
                          // before the copy is made. The copy's Awake therefore reads T and not
                          // the default.
                          tmpl->AddComponent<Recorder>()->label = "T";
                          Events().push_back("template");
                          Instantiate(tmpl);
                          Events().push_back("copied");
                      },
                      {"template", "T.Awake", "T.OnEnable", "copied", "T.Start(0)", "T.Update", "T.LateUpdate"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A component added during Update starts in the next frame, before its first Update.
class Spawner : public MonoBehaviour {
protected:
    void Update() override {
        // Spawns in one frame only. The test counts on its first stepped frame having number 1,
        // and the second frame must not add another component.
        if (Time::frameCount == 1) {
            auto* r = gameObject()->AddComponent<Recorder>();
            r->label = "spawned";
        }
    }
};

TEST(CoreLifecycle, AddedDuringUpdate_StartsNextFrame) {
    HeadlessHarness h;
    SceneObject::Create("S")->AddComponent<Spawner>();
    Events().clear();
    h.Step(1);
    // The new component wakes inside Update but gets no LateUpdate in the same frame, although
    // that phase was still to come.
    EXPECT_EQ(Events(), (std::vector<std::string>{"R.Awake", "R.OnEnable"}));
    Events().clear();
    h.Step(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"spawned.Start(0)", "spawned.Update", "spawned.LateUpdate"}));
}

// The same build gives the same order every time (no address-dependent ordering).
TEST(CoreLifecycle, UpdateOrderReproducible) {
    std::vector<std::vector<std::string>> runs;
    for (int run = 0; run < 2; ++run) {
        // A new harness for each run, so the second run builds the same scene from scratch.
        HeadlessHarness h;
        for (int i = 0; i < 20; ++i) {
            SceneObject* o = SceneObject::Create("O" + std::to_string(i));
            // Cycles through the three classes, so creation order and execution order disagree for
            // most neighbours.
            if (i % 3 == 0) o->AddComponent<Late>()->label = "L" + std::to_string(i);
            else if (i % 3 == 1) o->AddComponent<Early>()->label = "E" + std::to_string(i);
            else o->AddComponent<Recorder>()->label = "M" + std::to_string(i);
        }
        // The first frame runs Start. It is stepped and cleared so the recorded frame holds
        // updates alone.
        h.Step(1);
        Events().clear();
        h.Step(1);
        runs.push_back(Events());
    }
    EXPECT_EQ(runs[0], runs[1]);
    ASSERT_FALSE(runs[0].empty());
    // The first Early component is made at i = 1, which puts E1 ahead of L0 although L0 is older.
    EXPECT_EQ(runs[0].front(), "E1.Update");
}

class Pauser : public MonoBehaviour {
protected:
    void OnApplicationPause(bool p) override { Events().push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { Events().push_back("quit"); }
};

TEST(CoreLifecycle, PauseResumeQuit) {
    HeadlessHarness h;
    SceneObject::Create("P")->AddComponent<Pauser>();
    h.Step(1);
    Events().clear();
    h.engine().SetPaused(true);
    // The event marks a change of state, not a call: asking for a pause twice must give one
    // callback.
    h.engine().SetPaused(true);   // no repeat
    h.engine().SetPaused(false);
    h.engine().Quit();
    EXPECT_EQ(Events(), (std::vector<std::string>{"pause", "resume", "quit"}));
    EXPECT_TRUE(h.engine().quitRequested());
}

class Thrower : public MonoBehaviour {
protected:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST(CoreLifecycle, ExceptionInUpdateIsLoggedAndFrameGoesOn) {
    HeadlessHarness h;
    SceneObject::Create("X")->AddComponent<Thrower>();
    // Created after the throwing object, so its Update comes later in the same frame. Seeing it
    // proves that the exception did not end the update pass.
    SceneObject::Create("Y")->AddComponent<Recorder>()->label = "Y";
    Events().clear();
    h.Step(1);
    // The log line names the class, the callback and the object along with the exception's text.
    EXPECT_TRUE(h.log.contains("Exception in Thrower.Update on \"X\": boom"));
    EXPECT_NE(std::find(Events().begin(), Events().end(), "Y.Update"), Events().end());
}

}  // namespace
}  // namespace nf::test
