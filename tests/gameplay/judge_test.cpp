// Touch handling and judging: hit tests, presses, holds, releases, wrong presses, pairs, the
// mouse path, perfect-line reactions, and the judgement bands.
#include "round_fixture.hpp"

namespace nf::test {
namespace {

using GS = GameController::GameState;

// Loads a short chart, places boxes by hand at exact distances from the perfect line, feeds the
// round's controller one input frame at a time, and reads back the flags, counts and lists it
// changed. No test steps the clock between frames, so a box stays where it was put unless the test
// moves it. Tests that press set the PLAYING state first, while those about geometry or judgement
// call the controller's functions directly. A derived fixture repeats the judging at a higher
// speed.
class JudgeTest : public RoundTest {
protected:
    // Also called by hand from the pair test to start over with a new round, so it must not rely
    // on being run once.
    void SetUp() override {
        RoundTest::SetUp();
        LoadHeld(MakeChart(Singles(2, 60.0f, 1.0f)), speed_);
    }
    // SetUp reads this while loading the chart, so a derived fixture has to set it before it calls
    // the base SetUp.
    float speed_ = 1.0f;

    float LaneX(int lane) const { return gc->defaulBoxPos[static_cast<size_t>(lane)]->position().x; }

    // A box whose pivot sits `offset` above the perfect line (negative: below).
    BoxBase* MakeBox(int lane, float offset, float size = 1.6f, bool player = true) {
        // The size goes in twice: as it is, and divided by the box speed, so that the two
        // arguments describe the same box at any speed. At speed 15.625 a size of 1.6 gives
        // 0.1024.
        BoxBase* b = gc->CreateNoteBox(30.0f, 1, size / gc->boxSpeed, 1.0f, size, player, lane, 0, true, "", 0);
        const float containerY = gc->boxsContainer->transform()->position().y;
        glm::vec3 p = b->transform()->localPosition();
        // PerfectY() is a world height but the box is placed in its container's space, so the
        // container's own height is taken off. Without that, the offsets in the tests would be
        // wrong by the container's height.
        p.y = PerfectY() + offset - containerY;
        b->transform()->SetLocalPosition(p);
        return b;
    }

    // Tests speak in lanes and world heights while a Touch carries a screen position, so the point
    // is converted here.
    Touch Finger(int id, TouchPhase phase, int lane, float worldY) const {
        Touch t;
        t.fingerId = id;
        t.phase = phase;
        t.position = ScreenOf(LaneX(lane), worldY);
        return t;
    }
    // One call is one input frame. The snapshot replaces the previous one, so a finger left out of
    // the list is absent from that frame, and a finger that goes on must be passed again with the
    // same id.
    void Fingers(std::vector<Touch> touches) {
        InputSnapshot s;
        s.touches = std::move(touches);
        Input::SetSnapshot(s);
        gc->HandleTouch();
    }
    // The touch list stays empty, so the mouse is the sole input of the frame. The three flags are
    // separate because the frame of a press reports both down and held.
    void Mouse(bool down, bool held, bool up, int lane) {
        InputSnapshot s;
        s.mousePosition = ScreenOf(LaneX(lane), PerfectY());
        s.mouseDown[0] = down, s.mouseHeld[0] = held, s.mouseUp[0] = up;
        Input::SetSnapshot(s);
        gc->HandleTouch();
    }
};

TEST_F(JudgeTest, JudgementBandsAreInclusiveMultiplesOfTheJudgeHeight) {
    struct Case {
        float offset;
        TouchJudgement j;
    };
    // With a judge height of 1 the limits are 0.5, 0.75 and 0.9 of it, and anything further is
    // BAD. The cases sit on a limit or 0.01 past it, on both sides of the line, so a change from
    // "at most" to "less than" shows up.
    const Case cases[] = {{0.0f, TouchJudgement::PERFECT},  {0.5f, TouchJudgement::PERFECT},
                          {-0.5f, TouchJudgement::PERFECT}, {0.51f, TouchJudgement::GOOD},
                          {-0.75f, TouchJudgement::GOOD},   {0.76f, TouchJudgement::COOL},
                          {0.9f, TouchJudgement::COOL},     {-0.91f, TouchJudgement::BAD},
                          {1.0f, TouchJudgement::BAD}};
    EXPECT_FLOAT_EQ(gc->GetJudgeAreaHeight(), 1.0f);
    for (const Case& c : cases) EXPECT_EQ(gc->JudgeBoxTouch(*MakeBox(0, c.offset)), c.j) << c.offset;
}

class FastJudgeTest : public JudgeTest {
protected:
    void SetUp() override {
        // Must come before the base SetUp, which loads the chart with this speed.
        speed_ = 2.5f;
        JudgeTest::SetUp();
    }
};

TEST_F(FastJudgeTest, AtTwoAndAHalfTimesTheSpeedTheJudgeHeightIsCappedAtTwo) {
    EXPECT_FLOAT_EQ(gc->boxSpeed, 15.625f);
    EXPECT_FLOAT_EQ(gc->GetJudgeAreaHeight(), 2.0f);
    // The limits grow with the judge height: 0.5 * 2 = 1.0, so a box one unit away is still
    // PERFECT here, although it is BAD at height 1. At 1.01 it drops to GOOD.
    EXPECT_EQ(gc->JudgeBoxTouch(*MakeBox(1, 1.0f)), TouchJudgement::PERFECT);
    EXPECT_EQ(gc->JudgeBoxTouch(*MakeBox(2, -1.0f)), TouchJudgement::PERFECT);
    EXPECT_EQ(gc->JudgeBoxTouch(*MakeBox(3, 1.01f)), TouchJudgement::GOOD);
}

TEST_F(JudgeTest, ABoxOneUnitBelowTheLineMissesTheStrictTestButNotTheFallback) {
    BoxBase* b = MakeBox(1, -1.0f);
    const glm::vec3 test(LaneX(1), PerfectY(), 0.0f);
    EXPECT_FALSE(gc->IsTouchOnBox(test, *b, false, false));  // reaches 0.8 above its pivot
    EXPECT_TRUE(gc->IsTouchNearBox(test, *b, false, false));  // reaches 2.3
    gc->gameState = GS::PLAYING;
    Fingers({Finger(1, TouchPhase::Began, 1, PerfectY())});
    EXPECT_TRUE(b->isTouched);
    // The wider fallback test lets the press reach the box, but the judgement still goes by
    // distance: 1.0 is past 0.9, so it is BAD. A BAD press still adds to the combo.
    EXPECT_EQ(gc->badCount, 1);
    EXPECT_EQ(gc->combo, 1);
}

TEST_F(JudgeTest, SecondFingerOnAnEmptyLaneInTheSameFrameIsNotPunished) {
    BoxBase* b = MakeBox(0, 0.0f);
    gc->gameState = GS::PLAYING;
    // Both fingers must be in one snapshot: the press that finds a box is what excuses the other
    // one.
    Fingers({Finger(1, TouchPhase::Began, 0, PerfectY()), Finger(2, TouchPhase::Began, 3, PerfectY())});
    EXPECT_TRUE(b->isTouched);
    EXPECT_EQ(gc->missCount, 0);
    // Alone, the same empty-lane press is a wrong press: a miss and the stage's health cost.
    const float health = gc->healthBar->currentHealth;
    Fingers({Finger(3, TouchPhase::Began, 3, PerfectY())});
    EXPECT_EQ(gc->missCount, 1);
    EXPECT_FLOAT_EQ(gc->healthBar->currentHealth, health - 2.0f);
    // Lane 3 was pressed twice but is listed once, so the record does not hold one entry per
    // finger.
    EXPECT_EQ(gc->GetRoundResultRecord()->PressedLanes, (std::vector<int>{0, 3}));
}

TEST_F(JudgeTest, WrongPressesThatCostNothing) {
    gc->gameState = GS::PLAYING;
    Fingers({Finger(1, TouchPhase::Began, 2, 1.0f)});  // upper half of the world
    EXPECT_EQ(gc->missCount, 0);
    // A static flag that outlives this round, so it is switched off again below before the next
    // check and the tests that follow.
    BoostEffectState::isGhostTapBoost = true;  // ghost tapping
    const float health = gc->healthBar->currentHealth;
    Fingers({Finger(2, TouchPhase::Began, 2, PerfectY())});
    EXPECT_EQ(gc->missCount, 0);
    EXPECT_FLOAT_EQ(gc->healthBar->currentHealth, health);
    BoostEffectState::isGhostTapBoost = false;
    MakeBox(1, -5.0f);  // a missed box still passing below the touch area
    // The press is in lane 2 and the passing box in lane 1, so a box below excuses a press in
    // another lane too.
    Fingers({Finger(3, TouchPhase::Began, 2, PerfectY())});
    EXPECT_EQ(gc->missCount, 0);
    EXPECT_TRUE(h->log.contains("have box miss press "));
}

TEST_F(JudgeTest, AFingerHoldsALongBoxUntilItLiftsOrLeavesIt) {
    BoxBase* b = MakeBox(2, 0.0f, 6.0f);
    ASSERT_TRUE(b->IsLongNote());
    gc->gameState = GS::PLAYING;
    Fingers({Finger(1, TouchPhase::Began, 2, PerfectY())});
    ASSERT_TRUE(b->canTouchLong);
    // The finger stays still and the box moves down one unit under it, which is why the held
    // length below comes out as 1.
    b->transform()->SetLocalPosition(b->transform()->localPosition() - glm::vec3(0, 1.0f, 0));
    Fingers({Finger(1, TouchPhase::Stationary, 2, PerfectY())});
    EXPECT_NEAR(b->heldLength, 1.0f, 1e-4f);
    EXPECT_FALSE(b->isTouchEnded);
    Fingers({Finger(1, TouchPhase::Ended, 2, PerfectY())});
    EXPECT_TRUE(b->isTouchEnded);
    EXPECT_TRUE(gc->heldBoxes.empty());

    // A held box that no finger finds in the next frame ends at the end of that frame.
    BoxBase* c = MakeBox(1, 0.0f, 6.0f);
    // The box of the first half has already left heldBoxes, so the size of 1 checked next counts
    // this one alone.
    Fingers({Finger(2, TouchPhase::Began, 1, PerfectY())});
    ASSERT_EQ(gc->heldBoxes.size(), 1u);
    Fingers({Finger(2, TouchPhase::Moved, 3, PerfectY())});  // slid off to another lane
    EXPECT_TRUE(c->isTouchEnded);
    EXPECT_TRUE(gc->heldBoxes.empty());
}

TEST_F(JudgeTest, PairsArePressedHeldAndReleasedTogetherOnlyWhenThePartnerMustBeTouched) {
    for (bool mustTouch : {true, false}) {
        SCOPED_TRACE(mustTouch);
        BoxBase* a = MakeBox(0, 0.0f, 6.0f);
        BoxBase* b = MakeBox(1, 0.0f, 6.0f);
        a->relationshipBox = b;
        b->relationshipBox = a;
        // The flag is set on the partner, not on the pressed box: it is the partner's own flag
        // that decides whether it is pressed along.
        b->isMustTouch = mustTouch;
        gc->gameState = GS::PLAYING;
        Fingers({Finger(1, TouchPhase::Began, 0, PerfectY())});
        EXPECT_TRUE(a->isTouched);
        EXPECT_EQ(b->isTouched, mustTouch);
        if (mustTouch) {
            EXPECT_EQ(gc->heldBoxes.size(), 2u);
            Fingers({Finger(1, TouchPhase::Ended, 0, PerfectY())});
            EXPECT_TRUE(a->isTouchEnded);
            EXPECT_TRUE(b->isTouchEnded);
        }
        // The framework runs SetUp once per test, not once per loop pass. Without this call the
        // second pass would find the boxes and counts of the first.
        SetUp();
    }
}

TEST_F(JudgeTest, ReleasingTheMouseAfterAPairReleasesBoth) {
    BoxBase* a = MakeBox(3, 0.0f, 6.0f);
    BoxBase* b = MakeBox(2, 0.0f, 6.0f);
    a->relationshipBox = b;
    b->relationshipBox = a;
    gc->gameState = GS::PLAYING;
    Mouse(true, true, false, 3);
    ASSERT_TRUE(a->isTouched && b->isTouched);
    EXPECT_EQ(gc->heldBoxes.size(), 2u);
    // A frame with the button merely held must keep the pair alive; the release comes with the up
    // flag in the next one.
    Mouse(false, true, false, 3);
    EXPECT_FALSE(a->isTouchEnded);
    Mouse(false, false, true, 3);
    EXPECT_TRUE(a->isTouchEnded);
    EXPECT_TRUE(b->isTouchEnded);
    EXPECT_TRUE(gc->heldBoxes.empty());
}

TEST_F(JudgeTest, TheFirstBoxTurnsTheCameraAtOnceAndASecondTurnWithinASecondIsRefused) {
    BoxBase* first = MakeBox(0, 0.0f, 1.6f, true);
    BoxBase* op = MakeBox(1, 0.5f, 1.6f, false);
    BoxBase* mine = MakeBox(2, 4.0f, 1.6f, true);
    // Boxes are linked in the order they are created, and the focus rule looks at these links, so
    // the three MakeBox calls must keep their order.
    ASSERT_EQ(first->previousBox.get(), nullptr);
    ASSERT_EQ(op->previousBox.get(), first);
    // Far enough in the past that the one-second limit cannot refuse the first turn.
    gc->lastFocusSwitchTime = -100.0f;
    gc->isFocusOnOpponent = true;
    gc->OnBoxTriggerPrefectLine(*first);
    // The first box focuses its next box's side (the opponent) at once.
    EXPECT_TRUE(gc->isFocusOnOpponent);
    // The flag was already true before the call, so the changed time is what proves that a turn
    // took place.
    const float switched = gc->lastFocusSwitchTime;
    EXPECT_FLOAT_EQ(switched, Time::timeSinceLevelLoad);
    gc->OnBoxTriggerPrefectLine(*op);
    gc->OnBoxTriggerPrefectLine(*mine);  // the player's side, but within 1 s of the last turn
    EXPECT_TRUE(gc->isFocusOnOpponent);
    EXPECT_FLOAT_EQ(gc->lastFocusSwitchTime, switched);
    // Refusing the camera turn does not stop a box from being marked as having reached the line.
    EXPECT_TRUE(first->isTriggerPerfect && op->isTriggerPerfect && mine->isTriggerPerfect);
}

TEST_F(JudgeTest, TouchedBoxesComeOutInAStrictOrderStableOnTies) {
    // Three boxes under one finger at one height and priority, one of a lower priority, one
    // lower down: priority first, then height, ties in scan order. The order never depends
    // on the comparison being asked both ways round.
    BoxBase* a = MakeBox(1, 0.2f);
    BoxBase* b = MakeBox(1, 0.2f);
    BoxBase* c = MakeBox(1, 0.2f);
    BoxBase* low = MakeBox(1, -0.3f);
    BoxBase* urgent = MakeBox(1, 0.4f);
    // The highest of the five boxes. By height alone it would come last, so its first place can
    // come from the priority alone.
    urgent->priorityCheckTouch = 1;
    const auto found = gc->getBoxTouched(glm::vec3(LaneX(1), 0.0f, 0.0f), false, false);
    EXPECT_EQ(found, (std::vector<BoxBase*>{urgent, low, a, b, c}));
}

TEST_F(JudgeTest, BoxesPassTheTouchAreaAndLeaveTheScreenByTheirUpperReach) {
    BoxBase* b = MakeBox(0, 0.0f);
    EXPECT_FALSE(gc->IsBoxPassTouchArea(*b));
    // Upper reach (pivot + 0.8) plus 1.5 H below the tap area: passed.
    b->transform()->SetLocalPosition(b->transform()->localPosition() - glm::vec3(0, 2.31f, 0));
    // 2.31 is just past 0.8 + 1.5 = 2.3. Passing the touch area comes well before leaving the
    // screen, so the exit test still says no.
    EXPECT_TRUE(gc->IsBoxPassTouchArea(*b));
    EXPECT_FALSE(gc->isTriggerExitBottom1(*b));
    // The pivot goes to -9.2 in the container's space, which puts the upper edge at -8.4. The x is
    // kept so that the box stays in its lane.
    b->transform()->SetLocalPosition({b->transform()->localPosition().x, -7.5f - 1.7f, 0.0f});
    EXPECT_TRUE(gc->isTriggerExitBottom1(*b));
}

}  // namespace
}  // namespace nf::test
