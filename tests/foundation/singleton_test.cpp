/*
 * Checks two singleton bases through small sample classes: Singleton, whose own instance lives on
 * when the scene changes, and SingletonComponent, which removes a second copy and can be made
 * again after a destroy. What the harness logged is checked as well, since a log line tells an
 * instance found by a search from one that registered in its wake step. The harness is a fixture
 * member, so it already exists when SetUp resets the process-wide state.
 */
#include <gtest/gtest.h>

#include "engine/core/harness.hpp"
#include "engine/core/process_state.hpp"
#include "foundation/singleton.hpp"

namespace {

// Keeps the inherited wake step, so a placed Toasts is registered as soon as AddComponent returns.
class Toasts : public nf::Singleton<Toasts> {
public:
    int created = 0;

protected:
    void OnSingletonCreated() override { ++created; }
};

// Has its own wake step, so it is registered only by the first read of Instance.
class Shaker : public nf::Singleton<Shaker> {
protected:
    void Awake() override {}
};

class Sounds : public nf::SingletonComponent<Sounds> {
public:
    static inline int wakes = 0;
    void Awake() override {
        // The base step returns normally for a duplicate too, which is why the counter below also
        // rises for a copy that is about to be removed.
        SingletonComponent::Awake();
        ++wakes;
    }
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        nf::ProcessState::ResetAll();
        // A static of this test class, so it would otherwise carry its count from one test to the
        // next.
        Sounds::wakes = 0;
    }
    nf::HeadlessHarness h;
};

TEST_F(SingletonTest, FirstReadCreatesOneNamedInstanceOnce) {
    Toasts* t = Toasts::Instance();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->gameObject()->name, "(singleton) Toasts");
    EXPECT_EQ(t->created, 1);
    EXPECT_TRUE(h.log.contains("[Singleton] An instance of Toasts is needed in the scene, so '(singleton) Toasts"));
    size_t lines = h.log.texts().size();
    EXPECT_EQ(Toasts::Instance(), t);
    EXPECT_EQ(h.log.texts().size(), lines) << "a second read logs nothing";
    EXPECT_EQ(t->created, 1);
    h.LoadSceneJson(nlohmann::json::parse(R"({"objects": []})"), "Next");
    h.Step(2, 1.0f / 60);
    EXPECT_EQ(Toasts::Instance(), t) << "kept across scene changes";
}

TEST_F(SingletonTest, TwoScenePlacedWithOwnWakeStepLogTheErrorOnceAndQuitAfterTheSceneGoes) {
    nf::SceneObject::Create("A")->AddComponent<Shaker>();
    nf::SceneObject::Create("B")->AddComponent<Shaker>();
    // Neither copy registered itself, so this read has to search, finds two and logs the error.
    // The second read returns the registered one without searching again, which keeps the count at
    // 1.
    Shaker* first = Shaker::Instance();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(Shaker::Instance(), first);
    EXPECT_EQ(h.log.count("there should never be more than 1 singleton"), 1u);
    h.LoadSceneJson(nlohmann::json::parse(R"({"objects": []})"), "Next");
    h.Step(2, 1.0f / 60);
    EXPECT_EQ(Shaker::Instance(), nullptr);
    EXPECT_TRUE(h.log.contains("[Singleton] Instance 'Shaker' already destroyed on application quit. Won't create "
                               "again - returning null."));
}

TEST_F(SingletonTest, ScenePlacedWithBaseWakeRegistersItselfAndOneFoundIsKept) {
    auto* placed = nf::SceneObject::Create("Placed")->AddComponent<Toasts>();
    size_t lines = h.log.texts().size();
    EXPECT_EQ(Toasts::Instance(), placed);
    EXPECT_EQ(h.log.texts().size(), lines) << "registered by its wake step: no log line";
    Shaker::ResetForTests();
    auto* one = nf::SceneObject::Create("OnlyShaker")->AddComponent<Shaker>();
    EXPECT_EQ(Shaker::Instance(), one);
    EXPECT_TRUE(h.log.contains("[Singleton] Using instance already created: OnlyShaker"));
    // Destroying any component of the class quits it for the run.
    nf::Destroy(placed);
    // The destroy takes effect with the frame, so the step must come before the read.
    h.Step(1, 1.0f / 60);
    EXPECT_EQ(Toasts::Instance(), nullptr);
}

TEST_F(SingletonTest, SingletonComponentRemovesASecondAndRecreatesAfterDestroy) {
    Sounds* s = Sounds::Instance();
    EXPECT_EQ(s->gameObject()->name, "Sounds");
    auto* extraObj = nf::SceneObject::Create("Extra");
    extraObj->AddComponent<Sounds>();
    EXPECT_EQ(Sounds::wakes, 2) << "the subclass step runs for the removed one too";
    h.Step(1, 1.0f / 60);
    EXPECT_EQ(extraObj->GetComponent<Sounds>(), nullptr);
    EXPECT_NE(nf::SceneObject::Find("Extra"), nullptr) << "only the component goes";
    EXPECT_EQ(Sounds::Instance(), s);
    // Compared by handle: a new instance may be allocated where the freed one was.
    nf::Handle<Sounds> first = s;
    // Unlike Toasts above, a destroyed Sounds does not block the next read: it builds a new
    // object.
    nf::Destroy(s->gameObject());
    h.Step(1, 1.0f / 60);
    Sounds* again = Sounds::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(first.alive());
    EXPECT_NE(nf::Handle<Sounds>(again), first);
    EXPECT_EQ(again->gameObject()->name, "Sounds");
}

}  // namespace
