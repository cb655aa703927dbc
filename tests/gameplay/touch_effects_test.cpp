// Touch effects, judgement texts, lane animations, tap-area changes, the paired-chord button
// groups, the layout's rescaling, and the stage widgets.
#include "engine/ui/graphic.hpp"
#include "foundation/setting_store.hpp"
#include "gameplay/image_animate.hpp"
#include "gameplay/map_data.hpp"
#include "gameplay/round_widgets.hpp"
#include "gameplay/touch_effect.hpp"
#include "music/stage_health.hpp"
#include "round_fixture.hpp"

namespace nf::test {
namespace {

// Step counts below are multiples of this length: 6 frames make 0.1 s and 30 make 0.5 s.
constexpr float kFrame = 1.0f / 60.0f;

class TouchEffectsTest : public RoundTest {
protected:
    // The direction is set after loading and before the round starts to play, so the round is
    // already upward or downward when play begins.
    void Play(bool upward = false) {
        Load(MakeChart(Singles(8, 20.0f, 0.5f)));
        gc->isNoteDownToUp = upward;
        StepUntilPlaying();
        ASSERT_TRUE(gc->isPlaying());
    }

    // A tap-area template with one lane animation per lane.
    SceneObject* TapAreaTemplate(const std::string& name) {
        SceneObject* t = SceneObject::Create(name);
        for (int lane = 0; lane < 4; ++lane)
            SceneObject::Create("Lane" + std::to_string(lane), t)->AddComponent<ImageAnimate>();
        // A template is only a source for copies, so it stays inactive; a copy made by hand has to
        // be switched on, as the press test does.
        t->SetActive(false);
        return t;
    }

    // The id is the key under which the round files this effect's pool, and the time decides how
    // soon a shown effect can be reused.
    SceneObject* EffectTemplate(float seconds) {
        SceneObject* t = SceneObject::Create("Splash");
        TouchEffect* e = t->AddComponent<TouchEffect>();
        e->time = seconds;
        e->id = "splash";
        e->particle = SceneObject::Create("Burst", t);
        t->SetActive(false);
        return t;
    }

    // Each call makes a new box under the round's container, with no chart note behind it.
    BoxBase* AnyBox() {
        SceneObject* o = SceneObject::Create("Box", gc->boxsContainer.get());
        return o->AddComponent<BoxBase>();
    }

    static float LocalY(const Handle<ImageAnimate>& a) { return a->transform()->localPosition().y; }
};

// A press moves the lane's animation 0.18 down and back, while the same lane in the second area
// moves 0.18 up. Only the pressed lane plays, which is why lane 1 must still count 0.
TEST_F(TouchEffectsTest, PressBouncesBothTapAreasInOppositeDirectionsWhenUpward) {
    Play(true);
    gc->ChangeTapArea(TapAreaTemplate("Area"));
    ASSERT_EQ(gc->listTouchEffect.size(), 4u);
    ASSERT_TRUE(gc->tTapArea2 || gc->listNoteTargetEffect.empty());
    // The second area is made here when the layout has none of its own.
    if (gc->listNoteTargetEffect.empty()) {
        SceneObject* second = Instantiate(TapAreaTemplate("Area2"), gc->gameObject());
        second->SetActive(true);
        // The list is indexed by lane, and the template creates its lanes in order 0 to 3, so
        // entry 2 is lane 2's animation.
        for (ImageAnimate* a : second->GetComponentsInChildren<ImageAnimate>(true)) gc->listNoteTargetEffect.emplace_back(a);
    }
    gc->PlayTouchAnim(2, true);
    EXPECT_EQ(gc->listTouchEffect[2]->playCount, 1);
    EXPECT_EQ(gc->listNoteTargetEffect[2]->playCount, 1);
    EXPECT_EQ(gc->listTouchEffect[1]->playCount, 0);
    // Six plain frames add up to 0.1 s only within rounding. The extra 1e-4 per step brings the
    // total to 0.1006 s, so the far point of the bounce is surely reached.
    h->Step(6, kFrame + 1e-4f);
    EXPECT_NEAR(LocalY(gc->listTouchEffect[2]), -0.18f, 1e-3f);
    EXPECT_NEAR(LocalY(gc->listNoteTargetEffect[2]), 0.18f, 1e-3f);
    h->Step(7, kFrame);
    EXPECT_NEAR(LocalY(gc->listTouchEffect[2]), 0.0f, 1e-3f);
    EXPECT_NEAR(LocalY(gc->listNoteTargetEffect[2]), 0.0f, 1e-3f);
    // Lane numbers outside the four entries must be refused before the lists are indexed, both
    // above the end and below zero.
    gc->PlayTouchAnim(9, true);   // no such lane: nothing
    gc->PlayTouchAnim(-1, false);
}

// A single press would be back at 0 after about 13 frames; a held lane is still at -0.18 after 30.
// Release clears isPlaying at once, but the way back takes further frames, so the position is
// checked only after seven of them.
TEST_F(TouchEffectsTest, HeldLaneLoopsDownAndReturnsOnRelease) {
    Play();
    gc->ChangeTapArea(TapAreaTemplate("Area"));
    Handle<ImageAnimate> lane = gc->listTouchEffect[1];
    gc->StartLoopTouchAnim(1, false);
    EXPECT_TRUE(lane->isLoop);
    EXPECT_TRUE(lane->isPlaying);
    h->Step(30, kFrame);
    EXPECT_NEAR(LocalY(lane), -0.18f, 1e-4f);  // stays down while held
    gc->StopLoopTouchAnime(1, false);
    EXPECT_FALSE(lane->isPlaying);
    h->Step(7, kFrame);
    EXPECT_NEAR(LocalY(lane), 0.0f, 1e-4f);
}

// Each hit advances two frames, about 0.033 s, so an effect lasting 0.1 s overlaps only the next
// few hits. A handful of instances is therefore enough for all 1000 hits, and a larger pool would
// mean that finished effects aren't being reused.
TEST_F(TouchEffectsTest, ThousandPerfectHitsInstantiateOnlyTheFirstFew) {
    Play();
    SceneObject* tmpl = EffectTemplate(0.1f);
    BoxBase* box = AnyBox();
    for (int hit = 0; hit < 1000; ++hit) {
        gc->addTouchEffect(*box, {0.0f, -2.0f, 0.0f}, hit % 4, tmpl);
        gc->PlayBoxTouchedEffectTextByState(TouchJudgement::PERFECT);
        h->Step(2, kFrame);
    }
    ASSERT_EQ(gc->touchEffectPoolHash.count("splash"), 1u);
    const ObjectPool& pool = *gc->touchEffectPoolHash["splash"];
    const size_t effects = pool.activeObjects().size() + pool.freeObjects().size();
    EXPECT_LE(effects, 5u);
    EXPECT_GE(effects, 1u);
    const size_t texts = gc->textTouchEffPool.activeObjects().size() + gc->textTouchEffPool.freeObjects().size();
    EXPECT_LE(texts, 40u);  // each text stays up for its own animation, then is reused
    EXPECT_GE(texts, 1u);
    int played = 0;
    // Reuse doesn't reset playCount, so the sum over shown and waiting effects gives the total
    // number of plays. It must be 1000: a small pool alone wouldn't prove that every hit was
    // shown.
    for (const auto& o : pool.activeObjects()) played += o ? o->GetComponent<TouchEffect>()->playCount : 0;
    for (const auto& o : pool.freeObjects()) played += o ? o->GetComponent<TouchEffect>()->playCount : 0;
    EXPECT_EQ(played, 1000);
}

TEST_F(TouchEffectsTest, SplashSettingOffShowsNothingAndMakesNoPool) {
    Play();
    SettingStore::setIsShowNoteSplash(false);
    gc->addTouchEffect(*AnyBox(), {}, 0, EffectTemplate(0.1f));
    // The setting is stored outside the round, so it is switched back on here for the tests that
    // follow.
    SettingStore::setIsShowNoteSplash(true);
    // The setting is consulted before a pool is made, so even an empty pool must not appear.
    EXPECT_TRUE(gc->touchEffectPoolHash.empty());
}

// Without a TouchEffect nothing tells the pool when the object is done. After 120 steps it is
// still among the active objects, at the position it was given, and none has become free.
TEST_F(TouchEffectsTest, EffectWithoutTouchEffectIsPlacedButNeverReturned) {
    Play();
    SceneObject* plain = SceneObject::Create("Plain");
    plain->SetActive(false);
    gc->addTouchEffect(*AnyBox(), {1.0f, 2.0f, 0.0f}, 0, plain);
    h->Step(120);
    ASSERT_EQ(gc->touchEffectPoolHash.count(""), 1u);
    const ObjectPool& pool = *gc->touchEffectPoolHash[""];
    ASSERT_EQ(pool.activeObjects().size(), 1u);
    EXPECT_TRUE(pool.freeObjects().empty());
    EXPECT_EQ(pool.activeObjects()[0]->transform()->localPosition(), glm::vec3(1.0f, 2.0f, 0.0f));
}

// Each change must take the old areas out of the tick list and put the new ones in once. A second
// entry for either current area would raise the count above two.
TEST_F(TouchEffectsTest, ReplacingTheTapAreaTwiceUpwardLeavesTwoTapAreasTicking) {
    Play(true);
    Handle<SceneObject> second = SceneObject::Create("Second", gc->gameObject());
    gc->tTapArea2 = second->transform();
    gc->ChangeTapArea(TapAreaTemplate("A"));
    gc->ChangeTapArea(TapAreaTemplate("B"));
    h->Step(1);
    int areas = 0;
    for (const auto& o : gc->listTick)
        if (o && (o.get() == gc->tTapArea->gameObject() || o.get() == gc->tTapArea2->gameObject())) ++areas;
    EXPECT_EQ(areas, 2);
    // The lane lists are refilled, not extended: appending would leave 8 entries after two
    // changes.
    EXPECT_EQ(gc->listTouchEffect.size(), 4u);
    EXPECT_EQ(gc->listNoteTargetEffect.size(), 4u);
    EXPECT_FALSE(second);  // the old second area is gone
}

TEST_F(TouchEffectsTest, PairedChordLightsTheGroupsOnlyInsideTheBand) {
    Play();
    SceneObject* groups = SceneObject::Create("Groups");
    TapAreaGroupButton* g = groups->AddComponent<TapAreaGroupButton>();
    g->groupButtonLeft = SceneObject::Create("Left", groups);
    g->groupButtonRight = SceneObject::Create("Right", groups);
    struct Case {
        float y;
        bool lit;
    };
    // The band is open at both ends: 1.0 and -3.0 are outside, while 0.5 and -2.9 are inside.
    // Going from lit to unlit and back also shows that the buttons are switched both ways.
    for (const Case c : {Case{0.5f, true}, Case{1.0f, false}, Case{-3.0f, false}, Case{-2.9f, true}}) {
        // The previous pair has to go first; otherwise the pair at 0.5 would still be active and
        // could light the buttons in the next case.
        gc->ClearBoxPools(true);
        BoxBase* a = AnyBox();
        BoxBase* b = AnyBox();
        a->lane = 0;
        b->lane = 3;
        // The two boxes form a chord only through these links, so each must point to the other.
        a->relationshipBox = b;
        b->relationshipBox = a;
        for (BoxBase* x : {a, b}) {
            x->transform()->SetPosition({0.0f, c.y, 0.0f});
            // The check is called directly, so the boxes are put among the active ones by hand
            // instead of being spawned by the round.
            gc->boxSquarePool.AddActive(x->gameObject());
        }
        gc->CheckAndUpdateTapAreaButtonGroup();
        EXPECT_EQ(g->groupButtonLeft->activeSelf(), c.lit) << c.y;
        EXPECT_EQ(g->groupButtonRight->activeSelf(), c.lit) << c.y;
    }
}

TEST_F(TouchEffectsTest, RescaleMovesTheTapAreaAndShrinksTheBackground) {
    Play();
    gc->tapAreaY = -3.0f;
    const glm::vec3 bg = gc->background->transform()->localScale();
    const glm::vec3 top = gc->topTransform->localPosition();
    // The factor is new size over old, 4 / 5 = 0.8, so the tap area goes from -3 to -2.4. The
    // background's scale and the top element's height shrink by the same factor.
    gc->RescaleLayout(5.0f, 4.0f);
    EXPECT_NEAR(gc->tTapArea->localPosition().y, -3.0f * 0.8f, 1e-5f);
    EXPECT_NEAR(gc->background->transform()->localScale().x, bg.x * 0.8f, 1e-5f);
    EXPECT_NEAR(gc->topTransform->localPosition().y, top.y * 0.8f, 1e-5f);
    // An old size of 0 would mean dividing by zero, so the call must leave the layout as it was.
    gc->RescaleLayout(0.0f, 4.0f);  // no old size: nothing
    EXPECT_NEAR(gc->tTapArea->localPosition().y, -3.0f * 0.8f, 1e-5f);
}

// ---- stage widgets ----

class CountingTrigger : public DoTrigger {
public:
    int fired = 0;
    void Trigger() override { ++fired; }
};

// Ranges include both ends, and the search stops at the first match, so their order in the list
// matters where they touch. The values run 4.5 + 0.5 = 5, then 7, then 27, which no range holds.
TEST(StageWidgets, CounterFiresOnlyTheFirstRangeHoldingItsValue) {
    HeadlessHarness h;
    SceneObject* o = SceneObject::Create("Counter");
    GameCounter* counter = o->AddComponent<GameCounter>();
    CountingTrigger* low = SceneObject::Create("Low")->AddComponent<CountingTrigger>();
    CountingTrigger* high = SceneObject::Create("High")->AddComponent<CountingTrigger>();
    counter->listEvents = {{0.0f, 5.0f, low}, {5.0f, 10.0f, high}};
    counter->currentCount = 4.5f;
    counter->Count(0.5f);  // 5 lies in both: the earlier one fires
    EXPECT_FLOAT_EQ(counter->currentCount, 5.0f);
    EXPECT_EQ(low->fired, 1);
    EXPECT_EQ(high->fired, 0);
    counter->Count(2.0f);
    EXPECT_EQ(high->fired, 1);
    counter->Count(20.0f);  // no range: nothing fires
    EXPECT_EQ(low->fired + high->fired, 2);
    Text* label = SceneObject::Create("Label")->AddComponent<Text>();
    counter->counterText = label;
    counter->prefixCounterText = "x";
    counter->afterFixCounterText = "!";
    counter->offsetCountDisplay = 0.5f;
    counter->SetCount(2.0f);
    // The offset is added only to what is shown, between the two fixed texts: 2 + 0.5 gives
    // "x2.5!".
    EXPECT_EQ(label->text, "x2.5!");
}

TEST(StageWidgets, DetectorFiresOnlyForAListedPartner) {
    HeadlessHarness h;
    ColliderDetector* me = SceneObject::Create("Me")->AddComponent<ColliderDetector>();
    me->otherIDs = {"ball"};
    CountingTrigger* t = SceneObject::Create("T")->AddComponent<CountingTrigger>();
    // The same trigger is listed twice on purpose: one matching contact must fire each entry,
    // giving 2.
    me->triggers = {t, t};
    SceneObject* plain = SceneObject::Create("Plain");
    ColliderDetector* wrong = SceneObject::Create("Wrong")->AddComponent<ColliderDetector>();
    wrong->myID = "box";
    ColliderDetector* ball = SceneObject::Create("Ball")->AddComponent<ColliderDetector>();
    ball->myID = "ball";
    // An object without a detector has no id to compare, so it must be ignored just like one whose
    // id isn't listed.
    me->OnContact(plain);
    me->OnContact(wrong->gameObject());
    EXPECT_EQ(t->fired, 0);
    me->OnContact(ball->gameObject());
    EXPECT_EQ(t->fired, 2);
}

TEST(StageWidgets, RandomShakeWaitsItsDelayThenShakesAndStopsWithItsObject) {
    HeadlessHarness h;
    SceneObject* o = SceneObject::Create("Sign");
    // The delay is picked when the object becomes active, so it is kept inactive until the times
    // are set. Equal bounds turn the random pick into exactly 0.5 s.
    o->SetActive(false);
    ShakeRandom* s = o->AddComponent<ShakeRandom>();
    s->minTime = s->maxTime = 0.5f;
    o->SetActive(true);
    EXPECT_FLOAT_EQ(s->delay, 0.5f);
    // 20 frames are about 0.33 s, short of the delay; the next 20 bring the total to 0.67 s, well
    // past it.
    h.Step(20, kFrame);
    EXPECT_FLOAT_EQ(o->transform()->localEulerAngles().z, 0.0f);  // still waiting
    h.Step(20, kFrame);
    EXPECT_GT(std::fabs(o->transform()->localEulerAngles().z), 0.0f);
    EXPECT_TRUE(Tweens::IsTweeningTarget(s));
    // The shake must end together with its object, or the tween would go on working for a
    // component that no longer exists.
    DestroyImmediate(o);
    EXPECT_FALSE(Tweens::IsTweeningTarget(s));
}

}  // namespace
}  // namespace nf::test
