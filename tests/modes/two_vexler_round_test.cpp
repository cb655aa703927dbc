// The two-player round in its scene: two sides on one screen, the mirrored hit geometry and
// its tie order, wrong presses, the shared bar that taps move, the result screen's texts,
// the progression key and the way back.
#include <cmath>

#include "engine/core/log.hpp"
#include "foundation/game_constants.hpp"
#include "gameplay/map_data.hpp"
#include "mode_round_fixture.hpp"
#include "modes/two_vexler/two_vexler_game_controller.hpp"
#include "modes/two_vexler/two_vexler_game_result.hpp"
#include "modes/two_vexler/two_vexler_health_bar.hpp"
#include "progression/character.hpp"
#include "services/ads_manager.hpp"

namespace nf::test {
namespace {

// Five notes a side, far apart: player notes on the lower side (first character chosen).
music::LevelData FiveEach() {
    std::vector<ModeNote> notes;
    for (int i = 0; i < 5; ++i) {
        // For i = 0 the chart gets a player note at 2 in lane 0 and an opponent note at 3 in lane
        // 1. The sides alternate from there, and the last pair stands at 10 and 11.
        notes.push_back({2.0f + 2.0f * float(i), i % 4, 0.0f, true});
        notes.push_back({3.0f + 2.0f * float(i), (i + 1) % 4, 0.0f, false});
    }
    return ModeChart(notes);
}

// Fixture for a round played through taps. LoadRound starts the scene, WaitForBox finds a target,
// and PerfectTap or WrongTap presses the screen and steps the frames that handle it. Upper-side
// boxes rise to their line and lower-side boxes fall to theirs, which is why isNoteDownToUp also
// tells the side of a box.
class TwoVexlerRoundTest : public ModeRoundTest {
protected:
    TwoVexlerGameController& LoadRound(bool selectPlayer1 = true, const music::LevelData& chart = FiveEach()) {
        auto& r = Load<TwoVexlerGameController>(GameMode::TwoVexler, chart, selectPlayer1);
        StepUntilPlaying();
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this method
        // must return a reference.
        EXPECT_TRUE(r.isPlaying());
        return r;
    }
    TwoVexlerGameController& Round() { return dynamic_cast<TwoVexlerGameController&>(*gc); }
    float LineY(bool upper) { return gc->GetPerfectArea(upper)->position().y; }
    float LaneX(int lane) { return gc->defaulBoxPos[size_t(lane)]->position().x; }

    // Returns the first untouched box travelling in the wanted direction, or null when StepUntil
    // gives up first.
    BoxBase* WaitForBox(bool upper) {
        BoxBase* found = nullptr;
        StepUntil([&] {
            for (BoxBase* b : ActiveBoxes())
                if (b->isNoteDownToUp == upper && !b->isTouched) return (found = b) != nullptr;
            return false;
        });
        return found;
    }
    // Taps the box in the frame it reaches its line (a Perfect).
    void PerfectTap(BoxBase* b, int finger = 0) {
        const bool upper = b->isNoteDownToUp;
        const float step = gc->boxSpeed / 60.0f;
        ASSERT_TRUE(StepUntil([&] {
            // Looks one frame ahead: an upper box gains a step, a lower one loses it. At speed 5 a
            // step is 5 / 60 = 0.083, and the tolerance of a full step to either side keeps a box
            // from jumping across the window between two frames.
            const float next = b->transform()->position().y + (upper ? step : -step);
            return std::fabs(next - LineY(upper)) <= step;
        }));
        TapAt(b->transform()->position().x, LineY(upper), finger);
        h->Step(2);
        EXPECT_TRUE(b->isTouched);
    }
    // The caller must pick a lane with no box in reach, or the tap can become a hit.
    void WrongTap(bool upper, int lane) {
        TapAt(LaneX(lane), LineY(upper));
        h->Step(2);
    }
};

TEST_F(TwoVexlerRoundTest, TheSceneHasTwoLinesAndNamesThePlayersBySide) {
    // The first record belongs to the player character in both cases; what changes with the choice
    // is its name, its tag and the direction of its notes. With player two chosen it is called
    // Player 2 and its boxes rise.
    struct Case {
        bool selectPlayer1;
        const char* firstName;
        const char* firstTag;
        const char* secondName;
        bool playerNotesRise;
    };
    const Case cases[] = {{true, "Player 1", "P1", "Player 2", false}, {false, "Player 2", "P2", "Player 1", true}};
    for (const Case& c : cases) {
        auto& r = LoadRound(c.selectPlayer1);
        // "TFLINEPY" 4.2 either side of the middle (then fitted to the camera with the layout).
        EXPECT_FLOAT_EQ(gc->tapAreaY, -4.2f);
        EXPECT_FLOAT_EQ(gc->tapArea2Y, 4.2f);
        EXPECT_NEAR(LineY(false), -4.2f, 0.01f);
        EXPECT_NEAR(LineY(true), 4.2f, 0.01f);
        EXPECT_FLOAT_EQ(gc->GetJudgeAreaHeight(), 1.0f);   // box speed 5 / "TFDBSPEED" 5
        ASSERT_TRUE(r.roundState);
        EXPECT_EQ(r.roundState->FirstPlayer().Name(), c.firstName);
        EXPECT_EQ(r.roundState->FirstPlayer().Tag(), c.firstTag);
        EXPECT_EQ(r.roundState->SecondPlayer().Name(), c.secondName);
        BoxBase* b = WaitForBox(c.playerNotesRise);
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->isOpponent) << "the first note is the player character's";
        EXPECT_TRUE(r.IsPlayerOneBox(*b));
        auto* bar = r.ShareBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->playerHealthText, "0.50");
        EXPECT_EQ(bar->opponentHealthText, "0.50");
        EXPECT_EQ(bar->isFlipped, c.selectPlayer1) << "turned for the player opposite";
    }
}

TEST_F(TwoVexlerRoundTest, HitTestsOfBothSidesTightAndLooseAtTheirBounds) {
    auto& r = LoadRound();
    BoxBase* lower = WaitForBox(false);
    BoxBase* upper = WaitForBox(true);
    ASSERT_TRUE(lower && upper);
    struct Case {
        bool upperBox;
        float sizeY;
        float dy;      // the tested height relative to the box's y
        bool tight, loose;
    };
    // h 0.8; J 1, T 1.5: G 1.5.
    const Case cases[] = {
        {false, 0.0f, -0.8f, true, true},   {false, 0.0f, -0.81f, false, true}, {false, 0.0f, 0.8f, true, true},
        {false, 0.0f, -1.5f, false, true},  {false, 0.0f, -1.51f, false, false}, {false, 0.0f, 2.3f, false, true},
        {false, 3.0f, 2.2f, true, true},    {false, 3.0f, 2.21f, false, false},
        {true, 0.0f, 0.8f, true, true},     {true, 0.0f, 0.81f, false, true},    {true, 0.0f, 1.5f, false, true},
        {true, 0.0f, 1.51f, false, false},  {true, 3.0f, -2.2f, true, true},    {true, 3.0f, -2.21f, false, false},
        {true, 0.0f, -2.3f, false, true},
    };
    // Towards the line a point may lie 0.8 away for the tight test and 1.5 for the loose one; away
    // from the line the loose test reaches 0.8 + 1.5 = 2.3. A box of size 3 ends both at 3 - 0.8 =
    // 2.2, so 2.21 fails even the loose test. The upper side uses the same numbers with the sign
    // turned.
    for (const Case& c : cases) {
        BoxBase* b = c.upperBox ? upper : lower;
        const float keep = b->sizeY;
        b->sizeY = c.sizeY;
        const glm::vec3 p(b->transform()->localPosition().x, b->transform()->position().y + c.dy, 0.0f);
        EXPECT_EQ(r.IsTouchOnBox(p, *b, false, false), c.tight) << c.upperBox << " " << c.sizeY << " " << c.dy;
        EXPECT_EQ(r.IsTouchNearBox(p, *b, false, false), c.loose) << c.upperBox << " " << c.sizeY << " " << c.dy;
        // The same two boxes serve the whole table, so the real size goes back before the next
        // case.
        b->sizeY = keep;
    }
    // A touch exactly at y 0 belongs to the upper side.
    EXPECT_TRUE(TwoVexlerGameController::IsUpperTouch(0.0f));
    EXPECT_FALSE(TwoVexlerGameController::IsUpperTouch(-0.001f));
}

TEST_F(TwoVexlerRoundTest, TiesGoToTheBoxNearestItsLine) {
    const music::LevelData chart = ModeChart({{2.0f, 1, 0.0f, true}, {2.5f, 1, 0.0f, true},
                                              {2.2f, 1, 0.0f, false}, {2.7f, 1, 0.0f, false}});
    auto& r = LoadRound(true, chart);
    // Both notes of both sides must be on screen together, or there is no tie to order.
    ASSERT_TRUE(StepUntil([&] { return ActiveBoxes().size() == 4; }));
    for (bool upper : {false, true}) {
        std::vector<BoxBase*> side;
        for (BoxBase* b : ActiveBoxes())
            if (b->isNoteDownToUp == upper) side.push_back(b);
        ASSERT_EQ(side.size(), 2u);
        // Both on the line: the container puts both within the tight test.
        Transform* c = gc->GetBoxsContainer(upper);
        const float line = LineY(upper);
        for (size_t i = 0; i < 2; ++i) {
            glm::vec3 p = side[i]->transform()->localPosition();
            // Local y is the wanted world height less the container's, which puts the boxes 0.2
            // below and 0.2 above the line. Index 0 is the lower one on both sides while the
            // expected order differs by side, so returning boxes in list order would fail on one
            // of them.
            p.y = line - c->position().y + (i == 0 ? -0.2f : 0.2f);
            side[i]->transform()->SetLocalPosition(p);
        }
        // The touch is at 1 or -1, far from the line at 4.2, and both boxes are still expected:
        // the sign of y selects the side, and the distance does not rule them out.
        const auto found = r.getBoxTouched({LaneX(1), upper ? 1.0f : -1.0f, 0.0f}, false, false);
        ASSERT_EQ(found.size(), 2u);
        const float y0 = found[0]->transform()->localPosition().y, y1 = found[1]->transform()->localPosition().y;
        if (upper) EXPECT_GT(y0, y1) << "upper side: the higher box first";
        else EXPECT_LT(y0, y1) << "lower side: the lower box first";
    }
}

TEST_F(TwoVexlerRoundTest, WrongTapsCostAMissAndAUnitUnlessABoxOfThatSideHasSlippedPast) {
    auto& r = LoadRound();
    // An empty upper lane early on: the upper player (player two) pays.
    WrongTap(true, 3);
    EXPECT_EQ(r.roundState->SecondPlayer().Miss(), 1);
    // A wrong press adds a miss and also takes a unit from Hit, which goes from 0 to -1.
    EXPECT_EQ(r.roundState->SecondPlayer().Hit(), -1);
    EXPECT_EQ(r.roundState->FirstPlayer().Miss(), 0);
    // The first upper box slips past its line untouched: nobody's counts change...
    BoxBase* slipping = WaitForBox(true);
    ASSERT_TRUE(StepUntil([&] { return r.IsBoxPassTouchArea(*slipping); }));
    EXPECT_EQ(r.roundState->SecondPlayer().Miss(), 1);
    EXPECT_EQ(r.roundState->FirstPlayer().Hit(), 0);
    // ...and a wrong tap on that side now costs nothing and names the box.
    const std::string name = slipping->gameObject()->name;
    LogCapture log;
    WrongTap(true, 0);
    EXPECT_EQ(r.roundState->SecondPlayer().Miss(), 1);
    EXPECT_TRUE(log.containsExact("have box miss press " + name));
}

TEST_F(TwoVexlerRoundTest, TapsMoveTheSharedBar) {
    struct Case {
        const char* what;
        bool lowerPerfect, lowerWrong, upperPerfect;
        float share;
        const char* playerText;
    };
    // Five notes a side give 200 / 5 = 40 per unit and 40 * 0.25 = 10 per judgement point. One
    // Perfect makes (50 + 40 + 30) / 130 = 0.923. A wrong press cancels the unit but leaves the
    // 30, so the share is (50 + 30) / 130 = 0.615.
    const Case cases[] = {
        {"one Perfect for player one", true, false, false, 0.92f, "0.92"},
        {"a Perfect and a wrong press", true, true, false, 0.62f, "0.62"},
        {"one Perfect each", true, false, true, 0.5f, "0.50"},
    };
    for (const Case& c : cases) {
        auto& r = LoadRound();
        // The wrong tap comes first, while no lower box has passed its line; once one has, a wrong
        // press on that side costs nothing.
        if (c.lowerWrong) WrongTap(false, 3);
        if (c.lowerPerfect) PerfectTap(WaitForBox(false));
        if (c.upperPerfect) PerfectTap(WaitForBox(true));
        EXPECT_FLOAT_EQ(r.roundState->GetPlayerOneShare(), c.share) << c.what;
        EXPECT_EQ(r.ShareBar()->playerHealthText, c.playerText) << c.what;
        h->Step(40);   // the bar's tween
        // The text shows the new share at once, while slider and fill move by tween and need the
        // 40 frames. The fill is the complement: a share of 0.92 leaves 0.08.
        EXPECT_NEAR(r.ShareBar()->sliderValue, c.share, 1e-4f) << c.what;
        EXPECT_NEAR(r.ShareBar()->fillAmount, 1.0f - c.share, 1e-4f) << c.what;
    }
}

TEST_F(TwoVexlerRoundTest, TwoFingersOfOneFrameShareThePressedList) {
    auto& r = LoadRound();
    BoxBase* b = WaitForBox(false);
    const float step = gc->boxSpeed / 60.0f;
    ASSERT_TRUE(StepUntil([&] { return std::fabs(b->transform()->position().y - step - LineY(false)) <= step; }));
    TapAt(b->transform()->position().x, LineY(false), 0);
    // Both taps are queued before the next step, so one frame handles them: the first puts its box
    // in the list, and the second, finding the list not empty, is not charged as a wrong press.
    TapAt(LaneX(3), LineY(true), 1);   // an empty upper lane in the same frame
    h->Step(2);
    EXPECT_TRUE(b->isTouched);
    EXPECT_EQ(r.roundState->SecondPlayer().Miss(), 0) << "the frame's list already held a box";
}

TEST_F(TwoVexlerRoundTest, BadChartsAndRemoteValuesLeaveAPlayableRound) {
    // A chart with no opponent notes: the share stays at 0.5 whatever player one hits.
    {
        LogCapture log;
        auto& r = LoadRound(true, ModeChart({{2.0f, 0, 0.0f, true}, {3.0f, 1, 0.0f, true}}));
        EXPECT_TRUE(log.contains("a chart side has no notes"));
        PerfectTap(WaitForBox(false));
        EXPECT_FLOAT_EQ(r.roundState->GetPlayerOneShare(), 0.5f);
    }
    // A speed divisor that is not positive: logged, and the judge height falls back to 1.
    for (float divisor : {0.0f, -5.0f}) {
        GameConstants::TWO_PLAYER_BOX_SPEED_BASE = divisor;
        // Capture starts before Load because the message is written while the round loads and
        // starts. Divided as given, a speed of 5 would make the height infinite for 0 and -1 for
        // -5.
        LogCapture log;
        auto& r = Load<TwoVexlerGameController>(GameMode::TwoVexler, FiveEach());
        StepUntilPlaying();
        EXPECT_TRUE(log.contains("is not positive; the judge height falls back to 1")) << divisor;
        EXPECT_FLOAT_EQ(r.GetJudgeAreaHeight(), 1.0f) << divisor;
        EXPECT_TRUE(std::isfinite(r.boxSpeed)) << divisor;
    }
}

TEST_F(TwoVexlerRoundTest, TheShareBarTakesLosingFacesAtItsEndsAndIgnoresHealth) {
    auto& r = LoadRound();
    TwoVexlerHealthBar* bar = r.ShareBar();
    auto* me = SceneObject::Create("Me")->AddComponent<Character>();
    auto* op = SceneObject::Create("Op")->AddComponent<Character>();
    me->icon = "me", me->iconDie = "me-lost", op->icon = "op", op->iconDie = "op-lost";
    gc->mapData->myPlayer = me;
    gc->mapData->opPlayer = op;
    bar->myIcon = SceneObject::Create("MyIcon");
    bar->opIcon = SceneObject::Create("OpIcon");
    struct Case {
        float share;
        const char* mine;
        const char* theirs;
        const char* text;
    };
    // The bounds themselves count as losing: at 0.25 the player's own face changes and at 0.75 the
    // opponent's, while 0.26 and 0.74, one step inside, keep the normal icons.
    const Case cases[] = {{0.25f, "me-lost", "op", "0.25"}, {0.26f, "me", "op", "0.26"},
                          {0.75f, "me", "op-lost", "0.75"}, {0.74f, "me", "op", "0.74"}};
    for (const Case& c : cases) {
        bar->UpdateBar(c.share);
        EXPECT_EQ(bar->myIconSprite, c.mine) << c.share;
        EXPECT_EQ(bar->opIconSprite, c.theirs) << c.share;
        EXPECT_EQ(bar->playerHealthText, c.text) << c.share;
    }
    // Without an icon the texts are skipped.
    bar->opIcon = {};
    bar->UpdateBar(0.9f);
    EXPECT_EQ(bar->playerHealthText, "0.74");
    // The base health operations do nothing.
    const float health = bar->currentHealth;
    bar->Decrease(100.0f);
    bar->Decrease(100.0f, 0);
    bar->Increase(100);
    EXPECT_FLOAT_EQ(bar->currentHealth, health);
}

TEST_F(TwoVexlerRoundTest, TheResultScreenNamesTheWinnerAndPrintsBothPanels) {
    struct Case {
        int firstHits, secondHits, firstMisses;
        const char* line;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {1, 0, 0, "Win: Player 1", "Health: 0.92\nAcc: ", "Health: 0.08\nAcc: 0.00%\nPerfect: 0.00%"},
        {1, 0, 1, "Win: Player 1", "Health: 0.62\n", "Health: 0.38\n"},
        {1, 1, 0, "Draw", "Health: 0.50\n", "Health: 0.50\n"},
        {0, 1, 0, "Win: Player 2", "Health: 0.08\n", "Health: 0.92\n"},
    };
    for (const Case& c : cases) {
        auto one = std::make_shared<TwoVexlerPlayerResult>("Player 1", "P1", 5, 5, "");
        auto two = std::make_shared<TwoVexlerPlayerResult>("Player 2", "P2", 5, 5, "");
        TwoVexlerRoundState state(one, two);
        for (int i = 0; i < c.firstHits; ++i) state.AddHitPlayerOne(1, TouchJudgement::PERFECT);
        for (int i = 0; i < c.secondHits; ++i) state.AddHitPlayerTwo(1, TouchJudgement::PERFECT);
        for (int i = 0; i < c.firstMisses; ++i) state.AddMissPlayerOne();
        // Must come before ResultLine, since the state reports a draw until the winner is decided.
        state.DecideWinner();
        EXPECT_EQ(TwoVexlerGameResult::ResultLine(state), c.line);
        const float s = state.GetPlayerOneShare();
        // rfind with position 0 can match just at the start, so this checks how the text begins.
        // The second panel gets 1 - s, for example 0.38 against 0.62.
        EXPECT_EQ(TwoVexlerGameResult::PanelText(s, state.FirstPlayer()).rfind(c.first, 0), 0u)
            << TwoVexlerGameResult::PanelText(s, state.FirstPlayer());
        EXPECT_EQ(TwoVexlerGameResult::PanelText(1.0f - s, state.SecondPlayer()).rfind(c.second, 0), 0u)
            << TwoVexlerGameResult::PanelText(1.0f - s, state.SecondPlayer());
    }
}

TEST_F(TwoVexlerRoundTest, FromStartToResultAndBackToTheTwoPlayerList) {
    const music::LevelData chart = ModeChart({{1.5f, 0, 0.0f, true}, {2.5f, 2, 0.0f, false}});
    auto& r = LoadRound(true, chart);
    EXPECT_EQ(progress->kind, "start");
    EXPECT_EQ(progress->name, "2vexler_song_index_0");
    EXPECT_EQ(r.GetRoundResultRecord()->GetGameMode(), RoundGameMode::TwoVexler);
    PerfectTap(WaitForBox(false));
    TwoVexlerGameResult* panel = r.twoVexlerGameResult.get();
    ASSERT_NE(panel, nullptr);
    // The panel reveals itself in steps once the song has ended; the limit of 60 * 30 frames
    // allows 30 seconds at 60 frames a second.
    ASSERT_TRUE(StepUntil([&] { return panel->revealStep == 4; }, 60 * 30));
    EXPECT_EQ(panel->gameResultText, "Win: Player 1");
    // With one note a side a unit is worth 200 and a Perfect adds 150 in judgement points: (250 +
    // 150) / 250 = 1.6, limited to 1.00.
    EXPECT_EQ(panel->firstPlayerText.rfind("Health: 1.00\n", 0), 0u) << panel->firstPlayerText;
    EXPECT_TRUE(panel->cheered);
    EXPECT_TRUE(panel->secondIconGrey);
    EXPECT_FALSE(panel->firstIconGrey);
    gc->GoToHome();
    EXPECT_TRUE(StepUntil([&] { return SceneManager::activeSceneName() == "LevelSelectTwoVexler"; }, 180));
}

}  // namespace
}  // namespace nf::test
