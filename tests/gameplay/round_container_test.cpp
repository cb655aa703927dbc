// The moving box container: one move per frame, resynchronisation on speed changes, the
// player's note delay, and refused speeds.
#include "round_fixture.hpp"

namespace nf::test {
namespace {

class ContainerTest : public RoundTest {
protected:
    // World y at which the box will meet the perfect area at its note time: the music time
    // when the note is due, mapped through the container's motion.
    float DueMusicTime(const BoxBase& b) const {
        return b.noteStartTime + GameConstants::MUSIC_DELAY_TIME + GameConstants::NOTE_DELAY_TIME +
               SettingStore::timeNoteDelay() / 1000.0f;
    }
    // Music time at which the box reaches the perfect line if the container keeps its speed.
    float ArrivalMusicTime(const BoxBase& b) const {
        const float dy = b.transform()->position().y - PerfectY();
        return gc->musicController->GetPlayTime() + dy / gc->boxSpeed;
    }
};

TEST_F(ContainerTest, OneFrameAtBaseSpeedMovesTheContainerATenthOfAUnit) {
    Load(MakeChart(Singles(4, 3.0f, 0.5f)));
    StepUntilPlaying();
    const float y0 = gc->boxsContainer->transform()->localPosition().y;
    h->Step(1, 1.0f / 60.0f);
    EXPECT_NEAR(gc->boxsContainer->transform()->localPosition().y - y0, -0.1042f, 1e-4f);
}

TEST_F(ContainerTest, DoublingTheSpeedKeepsUntouchedBoxesOnTimeAndHeldOnesInPlace) {
    Load(MakeChart({{9.0f, 0, 0.0f, true}, {9.2f, 1, 0.0f, true}, {9.4f, 2, 2.0f, true}}));
    StepUntilPlaying();
    ASSERT_GE(SecondsUntil([&] { return gc->generatedBoxCount >= 3; }), 0.0f);
    BoxBase* held = nullptr;
    for (BoxBase* b : ActiveBoxes())
        if (b->IsLongNote()) held = b;
    ASSERT_NE(held, nullptr);
    held->isTouched = true;  // as if a finger held it
    const glm::vec3 heldLocal = held->transform()->localPosition();

    gc->containerTime = 8.0f;
    gc->ChangeSpeed(2.0f * gc->boxSpeed);
    EXPECT_FLOAT_EQ(gc->boxSpeed, 12.5f);
    EXPECT_NEAR(gc->boxsContainer->transform()->localPosition().y, -100.0f, 1e-3f);
    EXPECT_EQ(held->transform()->localPosition(), heldLocal);
    for (BoxBase* b : ActiveBoxes()) {
        if (b == held) continue;
        // Offset K is shared with spawning: still on time after the change.
        const float spawnY = gc->defaulBoxPos[0]->localPosition().y;
        EXPECT_NEAR(b->transform()->localPosition().y, (gc->NoteTimeOffset() + b->noteStartTime) * 12.5f + spawnY, 1e-3f);
    }
}

TEST_F(ContainerTest, ResyncWithoutBoxesOnlyPlacesTheContainer) {
    Load(MakeChart(Singles(2, 20.0f, 0.5f)));
    StepUntilPlaying();
    gc->containerTime = 2.0f;
    gc->ResyncBoxContainer();
    EXPECT_EQ(gc->boxsContainer->transform()->localPosition(), glm::vec3(0.0f, -gc->boxSpeed * 2.0f, 0.0f));
    EXPECT_TRUE(ActiveBoxes().empty());
}

TEST_F(ContainerTest, BoxesReachTheLineOnTimeWithAndWithoutTheNoteDelay) {
    for (int delayMs : {0, 50}) {
        SCOPED_TRACE(delayMs);
        SettingStore::setTimeNoteDelay(static_cast<float>(delayMs));
        Load(MakeChart({{4.0f, 1, 0.0f, true}}));
        StepUntilPlaying();
        ASSERT_GE(SecondsUntil([&] { return gc->generatedBoxCount >= 1; }), 0.0f);
        h->Step(60);  // the music runs; the box is on its way
        BoxBase* b = ActiveBoxes().at(0);
        EXPECT_NEAR(ArrivalMusicTime(*b), DueMusicTime(*b), 1.5f / 60.0f);
        SetUp();
    }
}

TEST_F(ContainerTest, TheNoteDelayLiftsEveryBoxByDelayTimesSpeed) {
    Load(MakeChart({{4.0f, 1, 0.0f, true}}));
    StepUntilPlaying();
    ASSERT_GE(SecondsUntil([&] { return gc->generatedBoxCount >= 1; }), 0.0f);
    BoxBase* b = ActiveBoxes().at(0);
    const float y0 = b->transform()->localPosition().y;
    SettingStore::setTimeNoteDelay(static_cast<float>(50));
    gc->ResyncBoxContainer();
    EXPECT_NEAR(b->transform()->localPosition().y - y0, 0.05f * gc->boxSpeed, 1e-4f);
}

// ---- faults: speeds that would stop or reverse the boxes ----

TEST_F(ContainerTest, SpeedsThatStopOrReverseTheBoxesAreRefused) {
    Load(MakeChart(Singles(4, 3.0f, 0.5f)));
    StepUntilPlaying();
    const float before = gc->boxSpeed, travel = gc->timeMoving;
    for (float bad : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        gc->ChangeSpeed(bad);
        EXPECT_FLOAT_EQ(gc->boxSpeed, before);
        EXPECT_FLOAT_EQ(gc->timeMoving, travel);
    }
    EXPECT_TRUE(h->log.contains("ChangeSpeed: refused box speed"));
}

TEST_F(ContainerTest, AChartOffsetThatStopsTheBoxesFallsBackToTheBaseSpeed) {
    struct Case {
        float offset;
        float multiple;
    };
    for (const Case c : {Case{-6.25f, 1.0f}, Case{-10.0f, 1.0f}, Case{0.0f, 0.0f}}) {
        SCOPED_TRACE(c.offset);
        auto chart = MakeChart(Singles(4, 3.0f, 0.5f));
        chart.speedOffset = c.offset;
        Load(chart, c.multiple);
        StepUntilPlaying();
        EXPECT_FLOAT_EQ(gc->boxSpeed, GameConstants::BOX_SPEED_BASE);
        EXPECT_GT(gc->timeMoving, 0.0f);
        EXPECT_TRUE(std::isfinite(gc->timeMoving));
        EXPECT_TRUE(h->log.contains("is not usable, using the base speed"));
        SetUp();
    }
}

}  // namespace
}  // namespace nf::test
