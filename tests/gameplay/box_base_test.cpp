// Note box: kinds, sizing, press/hold/release scoring and health, misses, opponent play,
// two-player behaviour, chart-event take-overs, pooling and broken tuning values.
#include <gtest/gtest.h>

#include <cmath>

#include "box_test_support.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/object_pool.hpp"
#include "platform/services.hpp"

namespace {

using nf::BoxBase;
using nf::GameConstants;
using nf::TouchJudgement;
using nf::testing::RoundFixture;

// Restores a game constant when the test ends.
template <class T>
struct Keep {
    // A reference to the constant itself, so the destructor writes back to the place the test
    // changed.
    T& ref;
    T old;
    explicit Keep(T& r) : ref(r), old(r) {}
    // Runs on every way out of the scope, including the early return of a failed ASSERT, so a
    // changed constant cannot leak into the next test.
    ~Keep() { ref = old; }
};

TEST(BoxKinds, LongFromSizeTwoPointEight) {
    struct Case {
        float size;
        bool isLong;
    };
    // The limit belongs to the long side: 2.79 is still a tap, 2.8 is a hold.
    const Case cases[] = {{0.5f, false}, {2.79f, false}, {2.8f, true}, {4.8f, true}};
    for (const Case& c : cases) {
        RoundFixture f;
        BoxBase* b = f.MakeBox(5.0f, c.size);
        SCOPED_TRACE(c.size);
        EXPECT_EQ(BoxBase::IsLongNote(0, c.size), c.isLong);
        EXPECT_EQ(b->IsLongNote(), c.isLong);
        EXPECT_FLOAT_EQ(b->sizeY, c.size);
        glm::vec3 s = b->transform()->localScale();
        // A hold keeps its root at scale 1 and stretches only its line; a tap scales its root by
        // DBSIZE instead.
        if (c.isLong) {
            EXPECT_EQ(s, glm::vec3(1.0f));
            EXPECT_EQ(b->lineObj->transform()->localScale(), glm::vec3(1.0f, c.size, 0.0f));
            // The end piece gets the negative inverse of the line's stretch, so the product of the
            // two is -1 at any size: 4.8 x (-1 / 4.8) = -1.
            EXPECT_FLOAT_EQ(b->lineEnd->transform()->localScale().y, -1.0f / c.size);
        } else {
            EXPECT_EQ(s, glm::vec3(GameConstants::DBSIZE, GameConstants::DBSIZE, 0.0f));
        }
    }
}

TEST(BoxKinds, LengthUnitsStayBetweenOneAndMax) {
    // The rows fit one unit per started 3.2 of length, kept between 1 and 3: 3.2 gives 1, 3.3
    // gives 2 and 6.5 gives 3. A length of 0 is lifted to 1 and 100 is cut to 3.
    const std::pair<float, int> cases[] = {{0.0f, 1}, {1.6f, 1}, {3.2f, 1}, {3.3f, 2},
                                           {4.8f, 2}, {6.4f, 2}, {6.5f, 3}, {100.0f, 3}};
    for (auto [length, units] : cases) EXPECT_EQ(BoxBase::calculateLength(length), units) << length;
}

// A long box pressed at the line, held for some distance and released.
TEST(BoxHold, ReleaseScoresHeldUnitsAndReturnsHealth) {
    struct Case {
        float size, held;
        int score;        // ceil(held / 1.6) + GOOD bonus 2 + normal difficulty 1
        float health;     // after the press (+1) and the release
        int touchedNotes;
    };
    // Health starts at 15 and the press makes it 16. The release adds calculateLength(held) - 1: a
    // held 4.8 counts 2 units and returns 1, a held 9.6 counts 3 and returns 2. The score has no
    // such cap: 100 / 1.6 = 62.5, rounded up to 63, plus 2 and 1 gives 66.
    const Case cases[] = {
        {4.8f, 4.8f, 6, 17.0f, 3},     // one unit back on release
        {9.6f, 9.6f, 9, 18.0f, 6},     // two units back
        {4.8f, 1.0f, 4, 16.0f, 1},     // held one unit: nothing back
        {100.0f, 100.0f, 66, 18.0f, 63},  // never more than two back
    };
    for (const Case& c : cases) {
        RoundFixture f;
        f.round->judgement = TouchJudgement::GOOD;
        BoxBase* b = f.MakeBox(0.0f, c.size);
        SCOPED_TRACE(c.size);
        ASSERT_TRUE(b->touchedBox(0.0f, 0.0f));
        EXPECT_TRUE(b->canTouchLong);
        // The press swaps the line for a clone, and from then on it is the clone that shrinks; the
        // box's own line keeps its scale.
        EXPECT_FALSE(b->lineObj->activeSelf());
        EXPECT_TRUE(b->cloneLineObj->activeSelf());
        b->longTouchedBox(c.held);
        // What is left of the hold: 4.8 - 1.0 = 3.8 in the third row, and 0 where the whole length
        // was held.
        EXPECT_FLOAT_EQ(b->cloneLineObj->transform()->localScale().y, std::fabs(c.size - c.held));
        b->touchEnd();
        // A single entry: a hold scores at its release, when the held length is known, and not at
        // the press.
        EXPECT_EQ(f.round->scores, std::vector<int>{c.score});
        EXPECT_FLOAT_EQ(f.bar->currentHealth, c.health);
        EXPECT_EQ(b->TotalTouchedNotes(), c.touchedNotes);
        EXPECT_FALSE(b->cloneLineObj->activeSelf());
    }
}

TEST(BoxHold, PressedWithTailPastLineEndsAtOnceWithoutHealth) {
    RoundFixture f;
    f.round->judgement = TouchJudgement::GOOD;
    BoxBase* b = f.MakeBox(-5.0f, 4.8f);   // far end at -0.2, below the perfect area at 0
    // The press itself finds the tail already below the line and ends the hold, with no touchEnd
    // from the test. No unit was held, so only the bonus and the difficulty score.
    ASSERT_TRUE(b->touchedBox(5.0f, 0.0f));
    EXPECT_TRUE(b->IsTouchEnd());
    EXPECT_EQ(f.round->scores, std::vector<int>{0 + 2 + 1});
    EXPECT_FLOAT_EQ(f.bar->currentHealth, 16.0f);   // the press only
    // The hold's start comes before its end, so neither the lane loop nor the pose sticks.
    std::vector<std::string> lane;
    for (auto& c : f.round->calls)
        if (c.rfind("StartLoop", 0) == 0 || c.rfind("StopLoop", 0) == 0) lane.push_back(c);
    EXPECT_EQ(lane, (std::vector<std::string>{"StartLoop 1", "StopLoop 1"}));
    EXPECT_EQ(f.me->firedTriggers, (std::vector<std::string>{"SingLongStart1", "SingLongEnd1"}));
}

TEST(BoxPress, SecondPressAndSecondReleaseChangeNothing) {
    RoundFixture f;
    BoxBase* tap = f.MakeBox(0.0f, 1.6f);
    ASSERT_TRUE(tap->touchedBox(0.0f, 0.0f));
    // Copies, not references, since the later comparison needs the state as it was after the first
    // press.
    const auto calls = f.round->calls;
    const auto scores = f.round->scores;
    const float health = f.bar->currentHealth;
    EXPECT_FALSE(tap->touchedBox(0.0f, 0.0f));
    // A tap has no hold to end, so its release must add no call, score or health.
    tap->touchEnd();
    EXPECT_EQ(f.round->calls, calls);
    EXPECT_EQ(f.round->scores, scores);
    EXPECT_FLOAT_EQ(f.bar->currentHealth, health);
    EXPECT_EQ(f.round->judged, 1);

    BoxBase* hold = f.MakeBox(0.0f, 4.8f);
    ASSERT_TRUE(hold->touchedBox(0.0f, 0.0f));
    hold->longTouchedBox(2.0f);
    hold->touchEnd();
    hold->touchEnd();
    // One score from the tap and one from the hold; the second touchEnd adds none.
    EXPECT_EQ(f.round->scores.size(), 2u);
}

TEST(BoxPress, TapPressOrderAndScore) {
    struct Case {
        TouchJudgement judgement;
        int difficulty;
        float boost;
        int score;   // trunc(boost x (bonus + difficulty + 1)); PERFECT bonus = combo 1 + 3 - 1
    };
    // PERFECT at difficulty 2 gives 3 + 2 + 1 = 6. COOL brings a bonus of 1, so 0.8 x (1 + 1 + 1)
    // = 2.4 is cut to 2. BAD has no bonus: 2 x (0 + 1 + 1) = 4.
    const Case cases[] = {{TouchJudgement::PERFECT, 2, 1.0f, 6},
                          {TouchJudgement::GOOD, 0, 1.0f, 3},
                          {TouchJudgement::COOL, 1, 0.8f, 2},
                          {TouchJudgement::BAD, 1, 2.0f, 4}};
    for (const Case& c : cases) {
        RoundFixture f;
        f.round->judgement = c.judgement;
        f.round->difficulty = c.difficulty;
        f.round->boostSpeed = c.boost;
        BoxBase* b = f.MakeBox(0.0f, 1.6f);
        ASSERT_TRUE(b->touchedBox(0.5f, 0.25f));
        EXPECT_EQ(b->GetBoxState(), c.judgement);
        EXPECT_EQ(f.round->scores, std::vector<int>{c.score});
        // Only a PERFECT press plays the effect.
        EXPECT_EQ(f.round->touchEffects, c.judgement == TouchJudgement::PERFECT ? 1 : 0);
        EXPECT_FALSE(b->icon->activeSelf());
        EXPECT_FLOAT_EQ(b->touchDistance, 0.5f);
        EXPECT_FLOAT_EQ(b->touchContainerY, 0.25f);
        EXPECT_EQ(f.me->lastTrigger, "Sing1");
        // The full list with its order: the pressed button is reported first and the touched box
        // last, with the success handling and the lane animation between them.
        EXPECT_EQ(f.round->calls, (std::vector<std::string>{"TruePressButton own", "HandleTouchSuccessNote",
                                                           "PlayTouchAnim 1", "OnTouchedBox"}));
    }
}

TEST(BoxFrame, OwnBoxMissedOnceAndLeavesThroughItsPool) {
    struct Case {
        float size;
        float damage;
    };
    // The damage equals calculateLength of the size: 1, 2 and 3 units. Each point costs 2 health,
    // so the bar ends at 13, 11 and 9.
    const Case cases[] = {{1.6f, 1.0f}, {4.8f, 2.0f}, {100.0f, 3.0f}};
    for (const Case& c : cases) {
        RoundFixture f;
        nf::ObjectPool pool;
        BoxBase* b = f.MakeBox(-3.0f, c.size);
        b->setInfo(f.round, &pool);
        // The box must be in the pool's active list before it leaves, because it goes back to the
        // free list rather than being destroyed.
        pool.AddActive(b->gameObject());
        f.round->passTouchArea = [](BoxBase&) { return true; };
        // The round says "passed" on all three frames, yet the miss is reported and charged only
        // once.
        f.h.Step(3);
        ASSERT_EQ(f.round->misses.size(), 1u) << c.size;
        EXPECT_EQ(f.round->misses[0], std::make_pair(1, c.damage));
        EXPECT_FLOAT_EQ(f.bar->currentHealth, 15.0f - 2.0f * c.damage);

        f.round->exitBottom = [](BoxBase&) { return true; };
        // The second frame shows that a box that has left is neither returned nor counted again.
        f.h.Step(2);
        EXPECT_FALSE(b->gameObject()->activeSelf());
        ASSERT_EQ(pool.freeObjects().size(), 1u);
        EXPECT_EQ(pool.freeObjects()[0].get(), b->gameObject());
        EXPECT_EQ(f.round->passed, 1);
        EXPECT_EQ(f.round->counted, 1);
    }
}

TEST(BoxFrame, NothingWhileTheRoundIsNotPlaying) {
    RoundFixture f;
    // An opponent box already past the line, with both hooks answering true, would be played or
    // removed at the first frame if the round were running.
    BoxBase* b = f.MakeBox(-1.0f, 1.6f, true);
    f.round->playing = false;
    f.round->passTouchArea = [](BoxBase&) { return true; };
    f.round->exitBottom = [](BoxBase&) { return true; };
    f.h.Step(3);
    EXPECT_FALSE(b->isTouched);
    EXPECT_FALSE(b->isTriggerMissed);
    EXPECT_TRUE(b->gameObject()->activeSelf());
}

TEST(BoxFrame, TestModeCountsALongBoxFullyHeldWhenItLeaves) {
    RoundFixture f;
    // Must come before the assignment, as it saves the value it finds.
    Keep keep(GameConstants::TEST_MODE);
    GameConstants::TEST_MODE = true;
    f.round->judgement = TouchJudgement::GOOD;
    BoxBase* b = f.MakeBox(0.0f, 4.8f);
    b->isLastBox = true;
    ASSERT_TRUE(b->touchedBox(0.0f, 0.0f));
    // Pressing the last box moves the round's safe height far above the box's own top.
    EXPECT_FLOAT_EQ(f.round->safeY, b->getTopAnchor() + 99999.0f);
    f.round->exitBottom = [](BoxBase&) { return true; };
    f.h.Step(2);
    // The test never called longTouchedBox, so the full length comes from the exit in test mode.
    // The score follows from it: 4.8 / 1.6 = 3 units, plus 2 and 1.
    EXPECT_FLOAT_EQ(b->heldLength, 4.8f);
    EXPECT_EQ(f.round->scores, std::vector<int>{3 + 2 + 1});
}

TEST(BoxOpponent, PlaysItselfWithoutJudgementScoreOrMiss) {
    struct Case {
        float size;
        float enemyDamage;
        int minHp;
        float health;   // after the automatic press
    };
    // A tap at damage 1 costs 2 health: 15 - 2 = 13. In the last row the damage is more than the
    // bar holds, so health stops at the minimum of 4 instead of reaching 0.
    const Case cases[] = {{1.6f, 0.0f, 0, 15.0f}, {1.6f, 1.0f, 0, 13.0f}, {4.8f, 10.0f, 4, 4.0f}};
    for (const Case& c : cases) {
        RoundFixture f;
        f.map->enemyDamage = c.enemyDamage;
        f.map->minHPRemainWhenEnemyDamage = c.minHp;
        f.round->passTouchArea = [](BoxBase&) { return true; };
        BoxBase* b = f.MakeBox(1.0f, c.size, true, 2);
        // The box is still above the line here. The round already says it passed the touch area,
        // but an opponent box goes by its own height and waits.
        f.h.Step(2);
        EXPECT_FALSE(b->isTouched);
        b->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
        f.h.Step(1);
        SCOPED_TRACE(c.size);
        EXPECT_TRUE(b->isTouched);
        EXPECT_TRUE(b->isTriggerPerfect);
        // No judgement is asked for: the automatic press does not go through the round's judging,
        // so it cannot raise the player's score or combo.
        EXPECT_EQ(f.round->judged, 0);
        EXPECT_TRUE(f.round->misses.empty());
        EXPECT_FLOAT_EQ(f.bar->currentHealth, c.health);
        EXPECT_EQ(f.round->Count("TruePressButton op"), 1);
        EXPECT_EQ(f.round->Count("PlayTouchAnim"), 0);
        EXPECT_EQ(f.round->Count("StartLoop"), 0);
        if (!b->IsLongNote()) {
            EXPECT_EQ(f.op->lastTrigger, "Sing2");
        } else {
            EXPECT_EQ(f.op->lastTrigger, "SingLongStart2");
            // At -5 the far end stands at -5 + 4.8 = -0.2, just below the line, so the next frame
            // must end the hold by itself.
            b->transform()->SetLocalPosition({0.0f, -5.0f, 0.0f});   // the tail passes the line
            f.h.Step(1);
            EXPECT_TRUE(b->IsTouchEnd());
            EXPECT_EQ(f.round->Count("StopLoop 2"), 1);
            EXPECT_EQ(f.op->lastTrigger, "SingLongEnd2");
            EXPECT_GT(b->heldLength, 0.0f);
        }
        EXPECT_TRUE(f.round->scores.empty());
        // The opponent's notes must move only the opponent's character.
        EXPECT_TRUE(f.me->firedTriggers.empty());
    }
}

TEST(BoxHidden, NeverMissedNorPairedButPressedDirectly) {
    RoundFixture f;
    BoxBase* b = f.MakeBox(-3.0f, 1.6f);
    // Initialises the box again over the values from MakeBox, this time with false as the ninth
    // argument, which hides it.
    b->initBox(7, 0, 1.0f, 0.0f, {0.0f, -3.0f, 0.0f}, 1, 1, false, false, "", 1.0f, 1, 60);
    b->ignoreTouch = true;   // set by the round for an own hidden box
    EXPECT_FALSE(b->icon->activeSelf());
    EXPECT_FALSE(b->IsMustTouch());
    f.round->passTouchArea = [](BoxBase&) { return true; };
    f.h.Step(3);
    // The box is still marked as missed, so it is dealt with once, but nothing reaches the round
    // and no health is lost.
    EXPECT_TRUE(b->isTriggerMissed);
    EXPECT_TRUE(f.round->misses.empty());
    // ignoreTouch keeps the box out of the pairing with presses; a direct call still works and
    // scores.
    EXPECT_TRUE(b->touchedBox(0.0f, 0.0f));
    EXPECT_EQ(f.round->scores.size(), 1u);
}

TEST(BoxTwoPlayer, NoSelfJudgingNoAutoPlayLaneAnimsForBothSides) {
    RoundFixture f;
    f.round->twoPlayer = true;
    f.round->passTouchArea = [](BoxBase&) { return true; };
    BoxBase* mine = f.MakeBox(0.0f, 1.6f, false, 0);
    BoxBase* theirs = f.MakeBox(0.0f, 4.8f, true, 3);
    // Set before the box is initialised again, since the mask checked below depends on the
    // direction.
    theirs->isNoteDownToUp = true;
    theirs->initBox(9, 0, 1.0f, 0.0f, {0.0f, 0.0f, 0.0f}, 3, 3, true, true, "", 1.0f, 3, 60);
    EXPECT_EQ(theirs->maskInteraction, nf::SpriteMaskInteraction::VisibleInsideMask);
    EXPECT_EQ(mine->maskInteraction, nf::SpriteMaskInteraction::VisibleOutsideMask);
    f.h.Step(2);
    EXPECT_FALSE(theirs->isTouched);                     // no automatic play
    // One report for each of the two boxes, although two frames ran. The ordinary miss path, which
    // would cost health, stays unused.
    EXPECT_EQ(f.round->Count("HandleMissNote"), 2);      // the round's two-player miss report
    EXPECT_TRUE(f.round->misses.empty());

    ASSERT_TRUE(mine->touchedBox(0.0f, 0.0f));
    EXPECT_EQ(f.round->judged, 0);
    // Nobody judged the press, so the box still has its starting value BAD, with bonus 0: 0 + 1 +
    // 1 = 2.
    EXPECT_EQ(mine->GetBoxState(), TouchJudgement::BAD);
    EXPECT_EQ(f.round->scores, std::vector<int>{0 + 1 + 1});
    EXPECT_EQ(f.round->Count("PlayTouchAnim 0"), 1);

    ASSERT_TRUE(theirs->touchedBox(0.0f, 0.0f));
    EXPECT_EQ(f.round->Count("StartLoop 3"), 1);
    // Long enough for a repeated effect if the press had been PERFECT, see the 3.5 step in
    // PerfectHoldRepeatsEffectEveryThreeUnits.
    theirs->longTouchedBox(3.5f);
    EXPECT_EQ(f.round->touchEffects, 0);                 // BAD: no repeated hold effects
}

TEST(BoxPool, ReusedBoxKeepsItsJudgementUntilJudgedAgain) {
    RoundFixture f;
    BoxBase* b = f.MakeBox(0.0f, 1.6f);
    ASSERT_TRUE(b->touchedBox(0.0f, 0.0f));
    ASSERT_EQ(b->GetBoxState(), TouchJudgement::PERFECT);
    b->reset();
    b->initBox(2, 0, 1.0f, 0.0f, {0.0f, 0.0f, 0.0f}, 1, 1, false, true, "", 2.0f, 1, 60);
    // After a reset GetBoxState still gives the result of the box's previous use, so isJudged is
    // what tells whether the value belongs to the current note.
    EXPECT_EQ(b->GetBoxState(), TouchJudgement::PERFECT);
    EXPECT_FALSE(b->isTouched);
    EXPECT_FALSE(b->isJudged);
    f.round->judgement = TouchJudgement::COOL;
    ASSERT_TRUE(b->touchedBox(0.0f, 0.0f));
    EXPECT_EQ(b->GetBoxState(), TouchJudgement::COOL);
}

TEST(BoxHold, PerfectHoldRepeatsEffectEveryThreeUnits) {
    RoundFixture f;
    // Installed before the press, so that the haptics of the whole hold are counted.
    auto fakes = nf::platform::Services::UseFakes();
    BoxBase* b = f.MakeBox(0.0f, 20.0f);
    ASSERT_TRUE(b->touchedBox(0.0f, 0.0f));
    EXPECT_EQ(f.round->touchEffects, 1);   // the PERFECT press itself
    // The distance is counted from the last effect, not in fixed steps of 3. The effect at 3.5
    // puts the next one at 6.5, so 6.4 plays nothing and 6.6 does; fixed steps would already have
    // played one at 6.4.
    const std::pair<float, int> steps[] = {{1.0f, 1}, {3.5f, 2}, {4.0f, 2}, {6.4f, 2}, {6.6f, 3}};
    for (auto [held, effects] : steps) {
        b->longTouchedBox(held);
        EXPECT_EQ(f.round->touchEffects, effects) << held;
    }
    // Two haptics against three effects: the repeats vibrate through this service, the press
    // itself does not.
    EXPECT_EQ(fakes.haptics->played.size(), 2u);
    // The services are shared by the whole process, so the fakes must not stay for later tests.
    nf::platform::Services::UseDesktop();
}

TEST(BoxChartEvents, ListenerTakesOverPressOrMiss) {
    struct Case {
        nf::music::ChartEventType kind;
        bool listenerMustHit;
        bool pressTaken, missTaken;
    };
    // A listener acts only if both its kind and its side match. The last row has the right kind,
    // but mustHit is false while the boxes are the player's own, so nothing is taken over.
    const Case cases[] = {{nf::music::ChartEventType::TOUCHED_NOTE, true, true, false},
                          {nf::music::ChartEventType::MISS_NOTE, true, false, true},
                          {nf::music::ChartEventType::TOUCHED_NOTE, false, false, false}};
    for (const Case& c : cases) {
        RoundFixture f;
        nf::music::EventHandler events;
        // Listens to every note id, which leaves the tag "hey" to pick the boxes.
        events.noteEvents.push_back(std::make_shared<nf::music::NoteEventItem>(
            nf::music::EventHandler::ID_FOR_ALL_NOTE, std::string("hey"), "x", "", "", c.listenerMustHit, c.kind));
        f.round->events = &events;
        BoxBase* pressed = f.MakeBox(0.0f, 1.6f, false, 1, "hey");
        BoxBase* missed = f.MakeBox(-3.0f, 1.6f, false, 2, "hey");
        EXPECT_EQ(pressed->NoteEventData(),
                  (nlohmann::json{{"note_id", 1}, {"note_tag", "hey"}, {"mustHitSection", true}}));
        ASSERT_TRUE(pressed->touchedBox(0.0f, 0.0f));
        EXPECT_EQ(f.round->Count("HandleTouchSuccessNote"), c.pressTaken ? 0 : 1);
        // The listener replaces the round's handling of the press, not its score.
        EXPECT_EQ(f.round->scores.size(), 1u);   // the press still scores
        // Lets only the second box pass, so the pressed one cannot add a miss of its own.
        f.round->passTouchArea = [m = nf::Handle<BoxBase>(missed)](BoxBase& b) { return m == &b; };
        f.h.Step(2);
        EXPECT_EQ(f.round->misses.size(), c.missTaken ? 0u : 1u);
        // The round holds a plain pointer to events, which is destroyed before the fixture at the
        // end of each pass, so it is cleared while still valid.
        f.round->events = nullptr;
    }
}

TEST(BoxSprites, SideAndLaneChooseTheSprites) {
    struct Case {
        bool opponent, opSame;
        int lane;
        std::string icon;
    };
    // The opponent has its own set, unless opSame makes it share the player's: lane 0 then gives
    // own-0.
    const Case cases[] = {{false, false, 2, "own-2"}, {true, false, 3, "op-3"}, {true, true, 0, "own-0"}};
    for (const Case& c : cases) {
        RoundFixture f;
        f.round->opSame = c.opSame;
        BoxBase* b = f.MakeBox(5.0f, 1.6f, c.opponent, c.lane);
        EXPECT_EQ(b->iconView.sprite, c.icon);
    }
}

TEST(BoxSprites, FrameListsOfTheNoteSkin) {
    RoundFixture f;
    BoxBase* b = f.MakeBox(5.0f, 4.8f, false, 1);
    b->line = nf::SceneObject::Create("LineSprite", b->lineObj.get());
    // Lane 1 lies outside this one-entry list, and that must not stop the skin's frames for the
    // line from being set.
    b->lineSpriteList = {"l0"};   // shorter than the lanes: the skin's lists still count
    nf::music::NoteSpriteList skin;
    skin.iconSpriteList = {{{"a0"}}, {{"a1", "a1b"}}};
    skin.lineSpriteList = {{{"x"}}, {{"line1", "line1b"}}};
    b->noteSpriteList = skin;
    b->iconView.hasFrameAnimation = true;
    b->lineView.hasFrameAnimation = true;
    b->ApplyLaneSprites(1);
    EXPECT_EQ(b->iconView.frames, (std::vector<std::string>{"a1", "a1b"}));
    EXPECT_EQ(b->lineView.frames, (std::vector<std::string>{"line1", "line1b"}));
    // Without frame animation the skin's frames are ignored and the box falls back to the single
    // sprite of its lane.
    b->iconView.hasFrameAnimation = false;
    b->ApplyLaneSprites(1);
    EXPECT_EQ(b->iconView.sprite, "own-1");
}

// Broken tuning values and short templates must neither crash nor poison the arithmetic.
TEST(BoxFaults, BrokenTuningAndShortTemplates) {
    RoundFixture f;
    {
        // The inner block ends the change early, so the next block starts with the normal size
        // again.
        Keep keep(GameConstants::DBSIZE);
        GameConstants::DBSIZE = 0.0f;
        BoxBase* b = f.MakeBox(0.0f, 4.8f);
        ASSERT_TRUE(b->touchedBox(0.0f, 0.0f));
        EXPECT_EQ(BoxBase::calculateLength(0.0f), 1);
        // 4.8 / 0 is infinite, which must be cut to the maximum before it becomes an int;
        // converting it directly would be undefined. The 0 / 0 above is not a number and has to
        // end at 1.
        EXPECT_EQ(BoxBase::calculateLength(4.8f), GameConstants::MAXHLNC);
        EXPECT_EQ(b->TotalTouchedNotes(), 0);   // 0 / 0 counts nothing
        b->longTouchedBox(1.0f);
        EXPECT_GT(b->TotalTouchedNotes(), 0);
    }
    {
        Keep keep(GameConstants::MAXHLNC);
        GameConstants::MAXHLNC = 0;
        // The lower limit wins over the maximum, so even a maximum of 0 leaves one unit.
        EXPECT_EQ(BoxBase::calculateLength(100.0f), 1);
    }
    BoxBase* shortTemplate = f.MakeBox(0.0f, 1.6f);
    shortTemplate->iconSpriteList = {"only-0"};
    shortTemplate->iconView.sprite = "kept";
    // Lane 3 is outside the one-entry list, so the sprite must stay as it was rather than be read
    // past the end.
    shortTemplate->ApplyLaneSprites(3);
    EXPECT_EQ(shortTemplate->iconView.sprite, "kept");

    BoxBase* cut = f.MakeBox(0.0f, 4.8f);
    // A size of 0 would make the end piece's inverse scale infinite, and that would spread to
    // every position computed from it.
    cut->SetScaleBoxForLongNote(0.0f);
    EXPECT_TRUE(std::isfinite(cut->lineEnd->transform()->localScale().y));
}

TEST(BoxLifecycle, RoundGoneBoxesStayInert) {
    auto f = std::make_unique<RoundFixture>();
    BoxBase* b = f->MakeBox(0.0f, 1.6f);
    // Only the round goes; the box and the harness stay, so the calls below run on a live box
    // without a round.
    nf::DestroyImmediate(f->round->gameObject());
    EXPECT_EQ(nf::RoundHooks::Current(), nullptr);
    EXPECT_EQ(b->gameController(), nullptr);
    EXPECT_FALSE(b->touchedBox(0.0f, 0.0f));
    b->touchEnd();
    // The frame step must also get by without a round, as boxes can outlast it for some frames.
    f->h.Step(2);
    EXPECT_FALSE(b->isTouched);
}

TEST(BoxLifecycle, OnlyTheCurrentRoundClearsItself) {
    RoundFixture f;
    auto* next = nf::SceneObject::Create("NextRound")->AddComponent<nf::testing::FakeRound>();
    nf::RoundHooks::SetCurrent(next);
    // Clearing does nothing unless the caller is the current round; otherwise a late clean-up of
    // the old round would cut off the new one.
    nf::RoundHooks::ClearCurrent(f.round);   // the old round goes after its successor started
    EXPECT_EQ(nf::RoundHooks::Current(), next);
    nf::RoundHooks::ClearCurrent(next);
    EXPECT_EQ(nf::RoundHooks::Current(), nullptr);
    nf::RoundHooks::SetCurrent(next);
    // Neither ClearCurrent nor a frame follows: destroying the round's object is enough for
    // Current to give null.
    nf::Destroy(next->gameObject());
    EXPECT_EQ(nf::RoundHooks::Current(), nullptr);
}

}  // namespace
