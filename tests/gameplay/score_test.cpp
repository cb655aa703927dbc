// Score, combo, timing texts, perfect percent and the health rules of the round.
#include "round_fixture.hpp"

#include "gameplay/lucky_item_manager.hpp"
#include "gameplay/map_data.hpp"

namespace nf::test {
namespace {

using GS = GameController::GameState;

// Tests the scoring methods by calling them directly. The chart's notes are far off and the audio
// is held, so the round does not start and nothing but the test changes the counters.
class ScoreTest : public RoundTest {
protected:
    void SetUp() override {
        RoundTest::SetUp();
        LoadHeld(MakeChart(Singles(2, 60.0f, 1.0f)));
    }
    // Makes a box whose world height is `offset` above the perfect line. SetLocalPosition works
    // relative to the container, so the container's own y is taken off. An offset of 0 is judged
    // perfect and 1.0 bad.
    BoxBase* MakeBox(int lane, float offset, bool player = true) {
        BoxBase* b = gc->CreateNoteBox(30.0f, 1, 0.0f, 1.0f, 1.6f, player, lane, 0, true, "", 0);
        glm::vec3 p = b->transform()->localPosition();
        p.y = PerfectY() + offset - gc->boxsContainer->transform()->position().y;
        b->transform()->SetLocalPosition(p);
        return b;
    }
};

// Stands in for the real manager and only counts the calls, so a test can see when an item was
// asked for.
class CountingLuckyItems : public LuckyItemManager {
public:
    int generated = 0;
    void GenerateLuckyItem(LuckyItemKind) override { ++generated; }
};

TEST_F(ScoreTest, TimingTextIsTheOffsetInMillisecondsCutToTwoDecimals) {
    struct Case {
        float offset;
        const char* text;
    };
    // The value is cut, not rounded: 12.3456 ms becomes 12.34. Trailing zeros are dropped, and an
    // offset too small to show loses its minus sign: -0.001 ms reads "0ms", not "-0ms".
    const Case cases[] = {{0.0123456f, "12.34ms"}, {-0.005f, "-5ms"}, {-0.0004f, "-0.4ms"},
                          {0.0f, "0ms"},           {0.25f, "250ms"}, {-0.000001f, "0ms"}};
    for (const Case& c : cases) EXPECT_EQ(GameController::FormatTimingText(c.offset), c.text) << c.offset;
}

TEST_F(ScoreTest, EveryJudgementRaisesTheComboAndOnlyMissesBreakIt) {
    gc->PlayBoxTouchedEffectText(*MakeBox(0, 0.0f));
    gc->PlayBoxTouchedEffectText(*MakeBox(1, 1.0f));  // BAD
    // The bad touch counts towards the combo like the perfect one, so it stands at 2.
    EXPECT_EQ(gc->combo, 2);
    EXPECT_EQ(gc->perfectCount, 1);
    EXPECT_EQ(gc->badCount, 1);
    EXPECT_EQ(gc->lastComboText, "2");
    gc->MissNote(2, 1.0f);
    EXPECT_EQ(gc->combo, 0);
    EXPECT_EQ(gc->missCount, 1);
    // The round record mirrors the counts as they change.
    EXPECT_EQ(gc->GetRoundResultRecord()->PerfectCount, 1);
    EXPECT_EQ(gc->GetRoundResultRecord()->MissCount, 1);
}

TEST_F(ScoreTest, PerfectStreaksAreWorthMoreAndMore) {
    struct Case {
        TouchJudgement j;
        int combo;
        int bonus;
    };
    // For a perfect touch both rows fit combo + 2: 10 gives 12 and 1 gives 3. The other judgements
    // are checked at the same combo of 10 and give just 2, 1 and 0.
    const Case cases[] = {{TouchJudgement::PERFECT, 10, 12}, {TouchJudgement::PERFECT, 1, 3},
                          {TouchJudgement::GOOD, 10, 2},     {TouchJudgement::COOL, 10, 1},
                          {TouchJudgement::BAD, 10, 0}};
    for (const Case& c : cases) {
        gc->combo = c.combo;
        EXPECT_EQ(gc->GetScoreTouchedBonus(c.j), c.bonus);
    }
    gc->updateScore(41);
    EXPECT_EQ(gc->score, 41);
    EXPECT_EQ(gc->GetRoundResultRecord()->Score, 41);
    EXPECT_EQ(gc->gameUI->textInfo, "score 41 - miss 0");
}

TEST_F(ScoreTest, PerfectPercentIsCutToTwoDecimals) {
    struct Case {
        int perfect, passed;
        float percent;
    };
    // With no note passed the result is 0 and there is no division by zero. GetAccuracy differs
    // here, as it gives 100 for an empty round.
    for (const Case c : {Case{0, 0, 0.0f}, Case{1, 3, 33.33f}, Case{2, 3, 66.66f}, Case{3, 3, 100.0f}}) {
        gc->perfectCount = c.perfect;
        gc->passedNoteCount = c.passed;
        EXPECT_FLOAT_EQ(gc->GetPerfectPercent(), c.percent);
    }
}

TEST_F(ScoreTest, MissesInTheRevivalGraceCostNoHealthButStillCount) {
    // The grace is measured in music play time, so its end is set relative to GetPlayTime and not
    // to a frame clock.
    gc->undyingUntil = gc->musicController->GetPlayTime() + 3.0f;
    gc->combo = 5;
    const float health = gc->healthBar->currentHealth;
    gc->MissNote(1, 1.0f);
    EXPECT_FLOAT_EQ(gc->healthBar->currentHealth, health);
    EXPECT_EQ(gc->missCount, 1);
    EXPECT_EQ(gc->combo, 0);
    // The switch is static and outlives this test's controller, so it is put back to false below.
    // The grace is cleared first, so that the switch alone protects the health.
    GameController::notDie = true;  // the debug switch does the same
    gc->undyingUntil = 0.0f;
    gc->MissNote(1, 1.0f);
    EXPECT_FLOAT_EQ(gc->healthBar->currentHealth, health);
    GameController::notDie = false;
    gc->MissNote(1, 1.0f);
    EXPECT_FLOAT_EQ(gc->healthBar->currentHealth, health - 2.0f);
}

TEST_F(ScoreTest, OpponentHitsDrainHealthDownToTheStagesFloor) {
    gc->mapData->enemyDamage = 2.0f;
    gc->mapData->minHPRemainWhenEnemyDamage = 10;
    gc->healthBar->SetPlayerHealth(11.0f);
    gc->HandleTouchSuccessNote(*MakeBox(3, 0.0f, false));
    // A hit for 2 would leave 11 - 2 = 9, below the stage's minimum of 10, so the health stops at
    // 10.
    EXPECT_FLOAT_EQ(gc->healthBar->currentHealth, 10.0f);
    gc->HandleTouchSuccessNote(*MakeBox(2, 0.0f, true));  // the player's own hit heals
    EXPECT_FLOAT_EQ(gc->healthBar->currentHealth, 11.0f);
}

TEST_F(ScoreTest, HealthLossesCallForALuckyStarButNothingIsLostForZero) {
    auto* lucky = gc->gameObject()->AddComponent<CountingLuckyItems>();
    // The controller has to find the counting manager through ins(); otherwise the zero below
    // would prove nothing.
    ASSERT_EQ(LuckyItemManager::ins(), lucky);
    const float health = gc->healthBar->currentHealth;
    gc->DecreaseHP(0.0f);
    EXPECT_FLOAT_EQ(gc->healthBar->currentHealth, health);
    EXPECT_EQ(lucky->generated, 0);
    gc->DecreaseHP(1.0f);
    EXPECT_EQ(lucky->generated, 1);
    // The argument is not a number of health points: a call with 1 takes 2.
    EXPECT_FLOAT_EQ(gc->healthBar->currentHealth, health - 2.0f);
}

TEST_F(ScoreTest, MissAndWrongTapEventsReachTheirSubscribers) {
    int misses = 0, touches = 0;
    auto missId = gc->onMissOrWrongTapBox.Subscribe([&](BoxBase* b) {
        // A missed note has no touched box to hand over, so subscribers to this event must accept
        // null.
        EXPECT_EQ(b, nullptr);
        ++misses;
    });
    gc->onTouchBox.Subscribe([&](BoxBase* b) {
        EXPECT_NE(b, nullptr);
        ++touches;
    });
    gc->MissNote(0, 1.0f);
    gc->OnTouchedBox(*MakeBox(0, 0.0f));
    // After this the second miss must not reach the counter, which is why 1 is expected although
    // MissNote ran twice.
    gc->onMissOrWrongTapBox.Unsubscribe(missId);
    gc->MissNote(0, 1.0f);
    EXPECT_EQ(misses, 1);
    EXPECT_EQ(touches, 1);
}

}  // namespace
}  // namespace nf::test
