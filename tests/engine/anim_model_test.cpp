/*
 * Drives the animation state machine with hand-picked time steps and checks the state, clip time
 * and events that result, then checks a registry that calls member functions by name. The animator
 * tests build a fresh playback on the same JSON controller, set parameters, and call Step, which
 * takes transitions, advances the clip and reports events to a sink. A parameter set between steps
 * therefore shows its effect at the next Step. The registry tests register functions under a
 * common base type and invoke them on different derived objects, reading the return value as the
 * number of calls made.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/animator_model.hpp"
#include "engine/anim/named_ops.hpp"
#include "engine/core/log.hpp"

using nf::AnimationEvent;
using nf::AnimatorController;
using nf::AnimatorPlayback;

namespace {

// A character-like controller: looping idle, one-shot sing and miss poses.
std::shared_ptr<AnimatorController> Character() {
    // No transition leads out of Sing0 or Miss, and neither clip sets loop. A return to Idle in
    // the tests therefore comes from the clip running out, not from a rule listed here.
    auto j = nlohmann::json::parse(R"({
      "name": "hero",
      "parameters": [{"name": "Sing0", "type": "trigger"}, {"name": "Miss", "type": "trigger"},
                     {"name": "IdleSpeed", "type": "float", "default": 1.0}, {"name": "Combo", "type": "int"}],
      "clips": [
        {"name": "Idle", "length": 1.0, "loop": true,
         "sprites": [{"t": 0.0, "sprite": "idle0"}, {"t": 0.5, "sprite": "idle1"}],
         "events": [{"t": 0.0, "function": "OnIdleStart"}]},
        {"name": "Sing0", "length": 0.5,
         "curves": [{"property": "localScale.y", "keys": [[0, 1], [0.5, 2]]}],
         "events": [{"t": 0.25, "function": "Hit", "arg": 3}, {"t": 0.5, "function": "Done", "arg": "sing"}]},
        {"name": "Miss", "length": 0.4}
      ],
      "states": [{"name": "Idle", "speedParameter": "IdleSpeed"}, "Sing0", "Miss"],
      "transitions": [{"from": "*", "to": "Sing0", "trigger": "Sing0"},
                      {"from": "Idle", "to": "Miss", "trigger": "Miss"},
                      {"from": "Idle", "to": "Miss", "conditions": [{"parameter": "Combo", "mode": "greater", "threshold": 9}]}],
      "defaultState": "Idle"
    })");
    return AnimatorController::FromJson(j, "hero.json");
}

// Collects event names in firing order across steps. The sink captures this, so the Recorder must
// outlive each Step that is given its sink.
struct Recorder {
    std::vector<std::string> names;
    AnimatorPlayback::EventSink sink() {
        return [this](const AnimationEvent& e) { names.push_back(e.function); };
    }
};

TEST(AnimatorModel, TriggerPlaysOneShotThenReturnsToDefault) {
    AnimatorPlayback a;
    a.SetController(Character());
    Recorder r;
    a.Step(0.1f, r.sink());
    EXPECT_EQ(a.currentState(), "Idle");
    a.SetTrigger("Sing0");
    // A zero step takes the transition without moving time, so the next step of 0.3 lands at
    // exactly 0.3 s in Sing0.
    a.Step(0.0f, r.sink());
    EXPECT_EQ(a.currentState(), "Sing0");
    EXPECT_FALSE(a.GetBool("Sing0")) << "a used trigger is consumed";
    a.Step(0.3f, r.sink());
    // The curve runs from 1 to 2 over 0.5 s, so at 0.3 s it gives 1 + 0.3 / 0.5 = 1.6.
    EXPECT_NEAR(a.currentClip()->curves[0].Sample(a.clipTime()), 1.6f, 1e-4f);
    // Time would reach 0.6 s, past the 0.5 s length. Done sits exactly on the clip's end and must
    // still fire before the state changes, and entering Idle again fires its event at 0 a second
    // time.
    a.Step(0.3f, r.sink());
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_EQ(r.names, (std::vector<std::string>{"OnIdleStart", "Hit", "Done", "OnIdleStart"}));
}

TEST(AnimatorModel, StateSpeedFromParameterAndLoopingEvents) {
    AnimatorPlayback a;
    a.SetController(Character());
    Recorder r;
    a.SetFloat("IdleSpeed", 2.0f);
    // 1.25 s at speed 2 moves 2.5 s through a 1 s clip. normalizedTime keeps the whole loops,
    // while the sprite lookup lands half way, where the key at 0.5 already counts. The event at 0
    // fires at 0, 1 and 2, which makes three.
    a.Step(1.25f, r.sink());  // 2.5 loops of idle
    EXPECT_NEAR(a.normalizedTime(), 2.5f, 1e-4f);
    EXPECT_EQ(*a.currentClip()->SpriteAt(a.clipTime()), "idle1");
    EXPECT_EQ(r.names.size(), 3u) << "the start event fires on every loop";
}

TEST(AnimatorModel, ConditionsPlayAndUnknownStates) {
    AnimatorPlayback a;
    a.SetController(Character());
    Recorder r;
    // The threshold is 9 and the mode is strict, so 9 must not fire and 10 must.
    a.SetInteger("Combo", 9);
    a.Step(0.1f, r.sink());
    EXPECT_EQ(a.currentState(), "Idle");
    a.SetInteger("Combo", 10);
    a.Step(0.1f, r.sink());
    EXPECT_EQ(a.currentState(), "Miss");
    nf::LogCapture log;
    EXPECT_FALSE(a.Play("Dance"));
    EXPECT_TRUE(log.contains("Dance"));
    EXPECT_EQ(a.currentState(), "Miss");
    // The second argument is a fraction of the clip, not seconds: 0.5 of a 0.5 s clip is 0.25 s.
    EXPECT_TRUE(a.Play("Sing0", 0.5f));
    EXPECT_NEAR(a.clipTime(), 0.25f, 1e-5f);
    a.StopPlayback();
    a.Step(1.0f, r.sink());
    EXPECT_NEAR(a.clipTime(), 0.25f, 1e-5f) << "a stopped animator holds its pose";
    // Parameters that do not exist are ignored, not created.
    a.SetTrigger("Nope");
    EXPECT_FALSE(a.HasParameter("Nope"));
}

TEST(AnimatorModel, BadControllerFieldsAreLoggedAndTheRestLoads) {
    nf::LogCapture log;
    // Broken entries are a parameter without a name, one of an unknown type, an event without a
    // function, a state without a name, a transition without a target and an unknown default
    // state. The parameter Go has no type and is still kept.
    auto j = nlohmann::json::parse(R"({
      "parameters": [{"type": "trigger"}, {"name": "X", "type": "vector"}, {"name": "Go"}],
      "clips": [{"name": "A", "length": 1, "events": [{"t": 0.5}]}, {"name": "B", "length": 1}],
      "states": ["A", "B", {"speed": 2}],
      "transitions": [{"from": "A"}, {"from": "A", "to": "B", "trigger": "Go"}],
      "defaultState": "Nowhere"
    })");
    auto c = AnimatorController::FromJson(j, "broken.json");
    EXPECT_EQ(c->parameters.size(), 1u);
    EXPECT_EQ(c->states.size(), 2u);
    EXPECT_EQ(c->transitions.size(), 1u);
    // An unknown default state falls back to the first state that loaded.
    EXPECT_EQ(c->defaultState, "A");
    EXPECT_GE(log.count("broken.json"), 5u);
}

struct Base {
    virtual ~Base() = default;
};
struct Tool : Base {
    std::vector<std::string> calls;
    void Shake() { calls.push_back("Shake"); }
    // Scaling by ten and cutting to an integer gives an exact string to compare: 1.5 becomes "Zoom
    // 15".
    void Zoom(float f) { calls.push_back("Zoom " + std::to_string(static_cast<int>(f * 10))); }
    void Say(const std::string& s) { calls.push_back("Say " + s); }
};
// Shares the base but registers nothing, so a name known for Tool must not resolve here.
struct Other : Base {};

TEST(NamedOperations, CallsByNameWithCheckedArgumentKinds) {
    using Ops = nf::NamedOperations<Base>;
    // Register takes no object, so entries belong to NamedOperations<Base> itself. The other
    // registry test uses the same Base with a different name.
    Ops::Register<Tool>("Shake", &Tool::Shake);
    Ops::Register<Tool>("Zoom", &Tool::Zoom);
    Ops::Register<Tool>("Say", &Tool::Say);
    Tool t;
    Other o;
    nf::OpArg f;
    f.kind = nf::OpArg::Kind::Float;
    f.floatValue = 1.5f;
    nf::OpArg text;
    text.kind = nf::OpArg::Kind::Text;
    text.text = "hi";
    nf::LogCapture log;
    EXPECT_EQ(Ops::Invoke(t, "Shake", {}), 1);
    EXPECT_EQ(Ops::Invoke(t, "Zoom", f), 1);
    // The name exists but takes a float, so a text argument is refused with 0 and a log line
    // instead of being converted.
    EXPECT_EQ(Ops::Invoke(t, "Zoom", text), 0);
    EXPECT_EQ(Ops::Invoke(t, "Say", text), 1);
    EXPECT_EQ(Ops::Invoke(o, "Shake", {}), 0);
    EXPECT_EQ(Ops::Invoke(t, "Unknown", {}), 0);
    // The exact list also proves that the refused calls did not run the function.
    EXPECT_EQ(t.calls, (std::vector<std::string>{"Shake", "Zoom 15", "Say hi"}));
    EXPECT_TRUE(log.contains("wrong argument kind"));
    EXPECT_EQ(Ops::KindOf(t, "Zoom"), nf::OpArg::Kind::Float);
    EXPECT_EQ(Ops::KindOf<Tool>("Zoom"), nf::OpArg::Kind::Float);
    // None is the answer for an unregistered name as well as for an operation without an argument,
    // so it cannot tell the two apart.
    EXPECT_EQ(Ops::KindOf(o, "Zoom"), nf::OpArg::Kind::None);
}

struct Speaker : Base {
    std::vector<std::string> calls;
    void Play() { calls.push_back("Play"); }
};
struct Jukebox : Base {
    std::vector<std::string> calls;
    void Play(const std::string& clip) { calls.push_back("Play " + clip); }
};

// One name registered by two types with different argument kinds: each target answers and
// takes its own kind, whichever type registered first.
TEST(NamedOperations, ANameResolvesPerTargetType) {
    using Ops = nf::NamedOperations<Base>;
    Ops::Register<Speaker>("Play", &Speaker::Play);
    Ops::Register<Jukebox>("Play", &Jukebox::Play);
    Speaker s;
    Jukebox j;
    EXPECT_EQ(Ops::KindOf(s, "Play"), nf::OpArg::Kind::None);
    EXPECT_EQ(Ops::KindOf(j, "Play"), nf::OpArg::Kind::Text);
    EXPECT_EQ(Ops::KindOf<Jukebox>("Play"), nf::OpArg::Kind::Text);
    nf::OpArg text;
    text.kind = nf::OpArg::Kind::Text;
    text.text = "cheer";
    EXPECT_EQ(Ops::Invoke(s, "Play", {}), 1);
    EXPECT_EQ(Ops::Invoke(j, "Play", text), 1);
    nf::LogCapture log;
    // Speaker's version without an argument must not stand in for Jukebox's, although both share
    // the name.
    EXPECT_EQ(Ops::Invoke(j, "Play", {}), 0);
    EXPECT_TRUE(log.contains("wrong argument kind"));
    EXPECT_EQ(s.calls, (std::vector<std::string>{"Play"}));
    EXPECT_EQ(j.calls, (std::vector<std::string>{"Play cheer"}));
}

}  // namespace
