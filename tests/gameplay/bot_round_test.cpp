// Whole rounds played by the scripted bot in the headless harness.
#include "support/bot_driver.hpp"
#include "round_fixture.hpp"

namespace nf::test {
namespace {

class BotRoundTest : public RoundTest {};

// Singles on every lane, a chord of three (lanes 0, 1, 3), a chord of four and two holds.
std::vector<NoteSpec> MixedChart() {
    std::vector<NoteSpec> n = Singles(12, 0.5f, 0.5f);
    n.push_back({7.0f, 0, 0.0f, true});
    n.push_back({7.0f, 1, 0.0f, true});
    n.push_back({7.0f, 3, 0.0f, true});
    for (int lane = 0; lane < 4; ++lane) n.push_back({8.0f, lane, 0.0f, true});
    n.push_back({9.0f, 2, 1.0f, true});
    n.push_back({11.0f, 1, 0.8f, true});
    return n;
}

TEST_F(BotRoundTest, PressingOnTheLineIsPerfectEverywhereAtBaseAndFastSpeed) {
    for (float multiple : {1.0f, 2.5f}) {
        SCOPED_TRACE(multiple);
        const auto notes = MixedChart();
        Load(MakeChart(notes), multiple);
        RoundBot bot(RoundBot::Mode::OnLine);
        bot.Play(*h, *gc, 1.0f / 60.0f, 60 * 30);
        ASSERT_EQ(gc->gameState, GameController::GameState::PRE_GAME_OVER);
        const int n = static_cast<int>(notes.size());
        EXPECT_EQ(gc->perfectCount, n);
        EXPECT_EQ(gc->goodCount + gc->coolCount + gc->badCount + gc->missCount, 0);
        EXPECT_EQ(gc->combo, n);
        EXPECT_FLOAT_EQ(gc->GetAccuracy(), 100.0f);
        EXPECT_FLOAT_EQ(gc->boxSpeed, 6.25f * multiple);
        // The completed round was reported once, with its counts.
        ASSERT_EQ(GameActivityCenter::Instance().pending.size(), 1u);
        auto* done = dynamic_cast<RoundCompletedActivity*>(GameActivityCenter::Instance().pending.front().get());
        ASSERT_NE(done, nullptr);
        EXPECT_EQ(done->record->PerfectCount, n);
        EXPECT_EQ(done->record->MissCount, 0);
        EXPECT_EQ(done->record->PressedLaneCount(), 4);
        GameActivityCenter::Instance().pending.clear();
        SetUp();
    }
}

TEST_F(BotRoundTest, PressingOffTheLineGivesEachJudgementBand) {
    struct Case {
        float factor;
        TouchJudgement expected;
    };
    const Case cases[] = {{0.3f, TouchJudgement::PERFECT},
                          {0.6f, TouchJudgement::GOOD},
                          {0.85f, TouchJudgement::COOL},
                          {1.0f, TouchJudgement::BAD}};
    for (float multiple : {1.0f, 2.5f}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "speed x" << multiple << " at " << c.factor << " H");
            const auto notes = Singles(6, 0.5f, 0.6f);
            Load(MakeChart(notes), multiple);
            RoundBot bot(RoundBot::Mode::Offset, c.factor);
            // Small frames so that the press lands within a hair of the asked height.
            bot.Play(*h, *gc, 1.0f / 600.0f, 600 * 20);
            ASSERT_EQ(gc->gameState, GameController::GameState::PRE_GAME_OVER);
            const int counts[4] = {gc->perfectCount, gc->goodCount, gc->coolCount, gc->badCount};
            EXPECT_EQ(counts[static_cast<int>(c.expected)], 6);
            EXPECT_EQ(gc->missCount, 0);
            EXPECT_EQ(gc->combo, 6);  // BAD raises the combo too
            SetUp();
        }
    }
}

TEST_F(BotRoundTest, NeverPressingLosesThroughHealthWithTheMissesCounted) {
    Load(MakeChart(Singles(40, 0.5f, 0.4f)));
    RoundBot bot(RoundBot::Mode::Never);
    bot.Play(*h, *gc, 1.0f / 60.0f, 60 * 30);
    ASSERT_EQ(gc->gameState, GameController::GameState::GAME_OVER);
    // Half of 30 health, 2 per missed tap: the eighth miss empties the bar.
    EXPECT_EQ(gc->missCount, 8);
    EXPECT_EQ(gc->combo, 0);
    EXPECT_FLOAT_EQ(gc->healthBar->currentHealth, 0.0f);
    EXPECT_EQ(gc->gameUI->screen, GameUI::Screen::Replay);  // revivals remain
    EXPECT_TRUE(h->log.contains("PreGameOver"));
    // Declining the revival ends the round for good with one lost-round report.
    gc->gameOver();
    ASSERT_EQ(GameActivityCenter::Instance().pending.size(), 1u);
    auto* lost = dynamic_cast<RoundLostActivity*>(GameActivityCenter::Instance().pending.front().get());
    ASSERT_NE(lost, nullptr);
    EXPECT_EQ(lost->record->MissCount, 8);
    EXPECT_EQ(gc->gameUI->screen, GameUI::Screen::GameOver);
}

}  // namespace
}  // namespace nf::test
