// Desktop input for the round: keys bound to screen points act as touches, the play scene
// binds its lanes, and the packaged test song plays through the scene from --song.
#include "support/bot_driver.hpp"
#include "round_fixture.hpp"
#include "shell/game_app.hpp"

namespace nf::test {
namespace {

using platform::KeyTouches;

TEST(KeyTouchesFilter, KeysBecomeTouchesThroughTheirWholePress) {
    KeyTouches k;
    k.Bind("d", {100, 200});
    k.Bind("left", {100, 200});
    k.Bind("f", {300, 200});
    struct Case {
        std::vector<std::string> down, held, up;
        std::vector<std::pair<std::string, TouchPhase>> expected;  // by key, in key order
    };
    const Case cases[] = {
        {{"d"}, {"d"}, {}, {{"d", TouchPhase::Began}}},
        {{}, {"d", "f"}, {}, {{"d", TouchPhase::Stationary}, {"f", TouchPhase::Stationary}}},
        {{}, {}, {"d"}, {{"d", TouchPhase::Ended}}},
        {{"x"}, {"x"}, {}, {}},  // unbound keys add nothing
    };
    for (const Case& c : cases) {
        InputSnapshot s;
        s.touches.push_back({7, TouchPhase::Moved, {5, 5}, {}, 0.0});  // a real finger stays first
        s.keysDown = c.down, s.keysHeld = c.held, s.keysUp = c.up;
        k.Apply(s);
        ASSERT_EQ(s.touches.size(), c.expected.size() + 1);
        EXPECT_EQ(s.touches[0].fingerId, 7);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(s.touches[i + 1].phase, c.expected[i].second);
            EXPECT_GE(s.touches[i + 1].fingerId, KeyTouches::kFirstFingerId);
        }
    }
    // Two keys on one point are two fingers.
    InputSnapshot both;
    both.keysDown = both.keysHeld = {"d", "left"};
    k.Apply(both);
    ASSERT_EQ(both.touches.size(), 2u);
    EXPECT_NE(both.touches[0].fingerId, both.touches[1].fingerId);
}

TEST(KeyTouchesFilter, TheSettingTextBindsWhatParsesAndSkipsTheRest) {
    KeyTouches k;
    EXPECT_EQ(k.BindFromText("d=10,20;f=30.5, 40;bad;=1,2;j=1;k=nan,3;up=5,x;;"), 2);
    EXPECT_EQ(k.size(), 2u);
    InputSnapshot s;
    s.keysDown = s.keysHeld = {"f"};
    k.Apply(s);
    ASSERT_EQ(s.touches.size(), 1u);
    EXPECT_EQ(s.touches[0].position, glm::vec2(30.5f, 40.0f));
}

class RoundInputTest : public RoundTest {};

TEST_F(RoundInputTest, ThePlaySceneBindsItsLanesAndAKeyPressHitsTheLanesBox) {
    Load(MakeChart({{1.0f, 2, 0.0f, true}, {3.0f, 0, 0.0f, true}}));
    StepUntilPlaying();
    EXPECT_EQ(KeyTouches::Shared().size(), 8u);
    const char* jKey = "j";  // lane 2
    for (int i = 0; i < 60 * 8 && gc->perfectCount == 0; ++i) {
        InputSnapshot next;
        BoxBase* due = nullptr;
        for (BoxBase* b : ActiveBoxes())
            if (b->lane == 2 && !b->isTouched && b->transform()->position().y - gc->boxSpeed / 60.0f <= PerfectY())
                due = b;
        if (due) next.keysDown = next.keysHeld = {jKey};
        KeyTouches::Shared().Apply(next);  // what the app does to every frame's input
        h->InputAt(h->frame() + 1) = next;
        h->Step(1);
    }
    EXPECT_EQ(gc->perfectCount, 1);
    EXPECT_EQ(gc->missCount, 0);
    h.reset();  // the scene goes: its bindings go with it
    EXPECT_TRUE(KeyTouches::Shared().empty());
}

TEST_F(RoundInputTest, SongOptionPlaysThePackagedSongThroughTheScenesMusic) {
    LevelController::Destroy();
    EXPECT_EQ(game::HandleOption({"notefall", "--song", "../etc"}, 1), -1);
    EXPECT_EQ(game::HandleOption({"notefall", "--song", "first_light"}, 1), 2);
    ASSERT_NE(LevelController::ins(), nullptr);
    EXPECT_EQ(LevelController::ins()->GetCurrentSong().id, "first_light");
    ASSERT_TRUE(h->LoadScene("Game"));
    gc = FindObjectOfType<GameController>();
    ASSERT_NE(gc, nullptr);
    ASSERT_NE(dynamic_cast<ComponentRoundMusic*>(gc->musicController.get()), nullptr);
    RoundBot bot(RoundBot::Mode::OnLine);
    bot.Play(*h, *gc, 1.0f / 60.0f, 60 * 45);
    ASSERT_EQ(gc->gameState, GameController::GameState::PRE_GAME_OVER);
    const int notes = gc->musicController->Clock().levelData.numNote;
    EXPECT_GT(notes, 20);
    EXPECT_EQ(gc->missCount, 0);
    // Every player note of the song is PERFECT on its real audio clock (the rest are the
    // opponent's, which play themselves).
    int own = 0;
    gc->musicController->Clock().levelData.ForEachGroup([&](const music::ChartGroup& g) { own += g.mustHitSection; });
    EXPECT_EQ(gc->perfectCount, own);
    EXPECT_EQ(gc->combo, own);
    EXPECT_FLOAT_EQ(gc->GetAccuracy(), 100.0f);
}

}  // namespace
}  // namespace nf::test
