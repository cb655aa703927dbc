// The stage's animation objects: one plays for its clip's length, a state speed of 0 still
// ends, objects play once, and the skip button passes the skippable ones.
#include "engine/anim/animator.hpp"
#include "gameplay/in_game_animation_control.hpp"
#include "round_fixture.hpp"

namespace nf::test {
namespace {

// Builds small animated objects in code, runs them through the controller's animation routine and
// measures in game seconds how long that routine lasts. Each test first loads a round, whose
// GameController then runs the routines. Progress comes only from stepped frames, so the durations
// are compared with a tolerance of a few frames.
constexpr float kFrame = 1.0f / 60.0f;

// The parts are linked by name: the state finds its clip through s.clip and the controller its
// first state through defaultState, so these strings have to agree.
std::shared_ptr<AnimatorController> OneClip(float length, float speed) {
    auto c = std::make_shared<AnimatorController>();
    c->name = "Intro";
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Intro";
    clip->length = length;
    c->clips.push_back(clip);
    AnimState s;
    s.name = "Intro";
    s.clip = "Intro";
    s.speed = speed;
    c->states.push_back(s);
    c->defaultState = "Intro";
    return c;
}

class RoundAnimationsTest : public RoundTest {
protected:
    SceneObject* Animated(const std::string& name, float length, float speed) {
        SceneObject* o = SceneObject::Create(name);
        // Left inactive because RunAnimation switches the object on itself, and off again once the
        // clip has ended.
        o->SetActive(false);
        o->AddComponent<Animator>()->SetRuntimeAnimatorController(OneClip(length, speed));
        return o;
    }

    // Game seconds until the routine ends (-1: not within 10 s).
    float Seconds(Handle<SceneObject> o) {
        RoutineHandle r = gc->StartCoroutine(gc->RunAnimation(o));
        // 600 frames of 1/60 s make up the ten-second limit.
        return SecondsUntil([&] { return !r.running(); }, 600, kFrame);
    }
};

TEST_F(RoundAnimationsTest, AnimatorObjectsPlayTheirClipOnceAtTheirSpeed) {
    LoadHeld(MakeChart(Singles(4, 8.0f, 0.5f)));
    struct Case {
        float length, speed, seconds;
    };
    // The time is length divided by speed, so 1 s at speed 2 takes 0.5 s. Speed 0 allows no such
    // division and takes the clip's plain length.
    for (const Case c : {Case{1.0f, 1.0f, 1.0f}, Case{1.0f, 2.0f, 0.5f}, Case{1.0f, 0.0f, 1.0f}}) {
        Handle<SceneObject> o = Animated("Intro", c.length, c.speed);
        EXPECT_NEAR(Seconds(o), c.seconds, 2.5f * kFrame) << c.speed;
        EXPECT_FALSE(o->activeSelf());
        // Animated adds no such component, so the run itself must have put it there to remember
        // that the object has played.
        EXPECT_TRUE(o->GetComponent<InGameAnimationControl>()->isPlayed);
        EXPECT_NEAR(Seconds(o), 0.0f, 1.5f * kFrame);  // a second time: nothing
    }
}

TEST_F(RoundAnimationsTest, ObjectWithoutAnimationLogsAndEnds) {
    LoadHeld(MakeChart(Singles(4, 8.0f, 0.5f)));
    std::vector<std::string> errors;
    const int sink = Debug::AddSink([&](const LogEntry& e) {
        if (e.level == LogLevel::Error) errors.push_back(e.text);
    });
    EXPECT_NEAR(Seconds(SceneObject::Create("Empty")), 0.0f, 1.5f * kFrame);
    // The sink writes to a local vector by reference, so it is removed before that vector goes
    // away.
    Debug::RemoveSink(sink);
    EXPECT_EQ(errors, std::vector<std::string>{"Co animation null hoac khong hop le"});
}

TEST_F(RoundAnimationsTest, SkipPassesSkippableObjectsAndStopsAtTheFirstThatMayNotBe) {
    LoadHeld(MakeChart(Singles(4, 8.0f, 0.5f)));
    Handle<SceneObject> a = Animated("A", 2.0f, 1.0f);
    Handle<SceneObject> b = Animated("B", 2.0f, 1.0f);
    Handle<SceneObject> c = Animated("C", 0.5f, 1.0f);
    Handle<SceneObject> d = Animated("D", 2.0f, 1.0f);
    // Added ahead of the run, so the skip finds canIgnore already off.
    c->AddComponent<InGameAnimationControl>()->canIgnore = false;
    gc->playingAnimations = {a, b, c, d};
    int done = 0;
    gc->afterAnimations = [&] { ++done; };
    // The controller is passed as a parameter because parameters are kept in the coroutine's
    // frame, while captures would die with the temporary lambda. Looping over a copy keeps changes
    // to playingAnimations from disturbing the loop.
    gc->animationRoutine = gc->StartCoroutine([](GameController* g) -> Coroutine {
        for (auto& anim : std::vector<Handle<SceneObject>>(g->playingAnimations)) co_yield g->RunAnimation(anim);
    }(gc));
    h->Step(6, kFrame);
    ASSERT_TRUE(a->activeSelf());
    gc->SkipAnimation();
    h->Step(1, kFrame);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(c->activeSelf());   // may not be skipped: it plays
    EXPECT_TRUE(b->GetComponent<InGameAnimationControl>()->isPlayed);
    // The skip stopped at C, so D has not been reached and carries no control yet.
    EXPECT_FALSE(d->GetComponent<InGameAnimationControl>());
    const float rest = SecondsUntil([&] { return done > 0; }, 600, kFrame);
    EXPECT_NEAR(rest, 0.5f + 2.0f, 3.0f * kFrame);  // C, then D played in full
}

}  // namespace
}  // namespace nf::test
