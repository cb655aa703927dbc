// Scene triggers: the music-time trigger in a round (fires once, after its time; skips mark
// it; random picks clamp their count), the animator trigger's flashing switch and parameter
// check, the beat trigger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "gameplay/round_fixture.hpp"
#include "foundation/setting_store.hpp"
#include "gameplay/triggers.hpp"

namespace nf::test {
namespace {

// All instances write to one list through a shared pointer. While the pointer is null, firing is
// ignored, so a fixture must set it before it expects entries and clear it before its list dies.
class CountingTrigger : public DoTrigger {
public:
    static inline std::vector<std::string>* fired = nullptr;
    std::string label;
    void Trigger() override {
        if (fired) fired->push_back(label);
    }
};

class TimeMusicTriggerRound : public RoundTest {
protected:
    std::vector<std::string> fired;
    TimeMusicTrigger* trigger = nullptr;

    void SetUp() override {
        RoundTest::SetUp();
        CountingTrigger::fired = &fired;
        LoadHeld(MakeChart(Singles(4, 1.0f, 0.5f)));
        SceneObject* o = SceneObject::Create("Timed");
        // The trigger is added to a scene whose round is already loaded. Its three actions are
        // listed as a, b, c, the order in which they fire when no random count is set.
        trigger = o->AddComponent<TimeMusicTrigger>();
        trigger->timeTrigger = 12.0f;
        for (const char* label : {"a", "b", "c"}) {
            auto* t = SceneObject::Create(label, o)->AddComponent<CountingTrigger>();
            t->label = label;
            trigger->listTrigger.push_back(Handle<DoTrigger>(t));
        }
    }
    void TearDown() override {
        // The pointer is cleared before the base tears the round down, so nothing that fires
        // during that can write to this fixture's list.
        CountingTrigger::fired = nullptr;
        RoundTest::TearDown();
    }
    // Setting the music time fires nothing by itself; the trigger compares it in the frame stepped
    // afterwards.
    void MusicAt(float t) {
        gc->musicController->SetTimePlayMusic(t);
        h->Step(1);
    }
};

// The comparison is strict: at exactly 12.0 nothing fires, at 12.01 all three do. After that
// isTriggered keeps the trigger silent, so the list still holds 3 entries at 30.
TEST_F(TimeMusicTriggerRound, FiresOnceOnTheFirstFrameAfterItsTime) {
    MusicAt(12.0f);
    EXPECT_TRUE(fired.empty());
    EXPECT_FALSE(trigger->isTriggered);
    MusicAt(12.01f);
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "b", "c"}));
    MusicAt(30.0f);
    EXPECT_EQ(fired.size(), 3u);
}

// A skip to exactly 12.0 leaves the trigger unmarked, so it can still fire once the music moves
// on. A skip to 20 marks it, and its actions are dropped instead of being fired late.
TEST_F(TimeMusicTriggerRound, SkipsPastItsTimeMarkItFiredWithoutFiring) {
    struct Case {
        float skipTo;
        bool marked;
    };
    for (const Case& c : {Case{10.0f, false}, Case{12.0f, false}, Case{20.0f, true}}) {
        trigger->isTriggered = false;
        trigger->SkipAll(c.skipTo);
        EXPECT_EQ(trigger->isTriggered, c.marked) << c.skipTo;
    }
    EXPECT_TRUE(fired.empty());
}

TEST_F(TimeMusicTriggerRound, TheRoundsSkipMarksTheScenesTriggers) {
    // The test never hands its trigger to the round, so the round's skip has to find it in the
    // scene.
    gc->SkipTime(20.0f);
    EXPECT_TRUE(trigger->isTriggered);
    MusicAt(25.0f);
    EXPECT_TRUE(fired.empty());
}

// With the absent entry the list has four, so 5 is lowered to 4. The absent entry uses up one of
// the four picks, which leaves three labels. Their order is random, so they are sorted before the
// comparison.
TEST_F(TimeMusicTriggerRound, ARandomCountAboveTheListFiresAllShuffledAndIsClamped) {
    trigger->numTriggerRandom = 5;
    trigger->listTrigger.push_back(Handle<DoTrigger>());   // an absent entry is skipped
    MusicAt(13.0f);
    std::vector<std::string> sorted = fired;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(trigger->numTriggerRandom, 4);
}

// Which two are picked isn't fixed, so only their number is checked. A count within the list's
// size is left as it was.
TEST_F(TimeMusicTriggerRound, ARandomCountBelowTheListFiresThatMany) {
    trigger->numTriggerRandom = 2;
    MusicAt(13.0f);
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_EQ(trigger->numTriggerRandom, 2);
}

class AnimationTriggerTest : public ::testing::Test {
protected:
    HeadlessHarness h;
    Animator* animator = nullptr;

    void SetUp() override {
        SettingStore::setIsFlashLightEnable(true);
        animator = SceneObject::Create("Lights")->AddComponent<Animator>();
        // Every target state can be entered from any state by the trigger of the same name, so the
        // state's name tells which trigger got through. The clips last 5 s, so the state is still
        // current one frame later.
        animator->SetRuntimeAnimatorController(AnimatorController::FromJson(nlohmann::json::parse(R"({
            "parameters": [{"name": "flashRed", "type": "trigger"}, {"name": "Flash", "type": "trigger"},
                           {"name": "Jump", "type": "trigger"}],
            "clips": [{"name": "Idle", "length": 1, "loop": true}, {"name": "flashRed", "length": 5},
                      {"name": "Flash", "length": 5}, {"name": "Jump", "length": 5}],
            "states": ["Idle", "flashRed", "Flash", "Jump"],
            "transitions": [{"from": "*", "to": "flashRed", "trigger": "flashRed"},
                            {"from": "*", "to": "Flash", "trigger": "Flash"},
                            {"from": "*", "to": "Jump", "trigger": "Jump"}],
            "defaultState": "Idle"})"), "lights"));
        h.Step(1);
    }
    // StateAfter may leave the switch off, and the setting outlives the test, so it is turned on
    // again.
    void TearDown() override { SettingStore::setIsFlashLightEnable(true); }

    // Going back to Idle first keeps the cases independent. The absent second animator must be
    // skipped, and one frame is needed for the transition to happen before the state is read.
    std::string StateAfter(const std::string& name, bool flashing) {
        animator->Play("Idle");
        SettingStore::setIsFlashLightEnable(flashing);
        auto* t = SceneObject::Create("Trigger")->AddComponent<AnimationTrigger>();
        t->animators = {Handle<Animator>(animator), Handle<Animator>()};
        t->triggerName = name;
        t->Trigger();
        h.Step(1);
        return animator->GetCurrentAnimatorStateInfo(0).name;
    }
};

TEST_F(AnimationTriggerTest, FlashingNamesWaitForTheSwitchAndUnknownNamesDoNothing) {
    struct Case {
        const char* name;
        bool flashing;
        const char* state;
    };
    // flashRed is held back only while the switch is off. flashBlue is tried with the switch on,
    // so what stops it is that the animator has no such parameter.
    for (const Case& c : {Case{"flashRed", false, "Idle"}, Case{"flashRed", true, "flashRed"},
                          Case{"Flash", false, "Flash"},   // the check is case-sensitive
                          Case{"Jump", false, "Jump"}, Case{"flashBlue", true, "Idle"},
                          Case{"Missing", true, "Idle"}})
        EXPECT_EQ(StateAfter(c.name, c.flashing), c.state) << c.name << " flashing " << c.flashing;
}

TEST_F(AnimationTriggerTest, ABeatTickFiresItsTrigger) {
    auto* tick = SceneObject::Create("Tick")->AddComponent<AnimationTick>();
    tick->animators = {Handle<Animator>(animator)};
    tick->triggerName = "Jump";
    // The call goes through the ITickable interface, the way a beat source would reach it, and
    // must end in the same firing as a direct Trigger.
    static_cast<music::ITickable*>(tick)->Tick(7);
    h.Step(1);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Jump");
}

}  // namespace
}  // namespace nf::test
