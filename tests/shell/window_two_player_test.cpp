// The two-player round in the player's app, through real SDL events: D (lower lane 0) and
// Left (upper lane 0) pressed and held in the same frames hit one box on each side, and the
// frame is read back from the window.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/sdl_test_support.hpp"
#include "gameplay/round_fixture.hpp"
#include "modes/two_vexler/two_vexler_game_controller.hpp"
#include "platform/setup.hpp"
#include "shell/game_app.hpp"
#include "shell/window_driver.hpp"

namespace nf::test {
namespace {

class WindowTwoPlayerTest : public RoundTest {
protected:
    void TearDown() override {
        driver.reset();
        gc = nullptr;
        app.reset();
        platform::Uninstall();
        RoundTest::TearDown();
    }
    std::unique_ptr<SdlApp> app;
    std::unique_ptr<WindowDriver> driver;
};

TEST_F(WindowTwoPlayerTest, DAndLeftHeldInTheSameFramesHitBothSides) {
    h.reset();
    LevelController& lc = *LevelController::ins();
    Song s;
    s.id = s.fileId = s.songName = "bot-song";
    lc.listSong = {s};
    lc.currentSongId = 0;
    lc.gameMode = GameMode::TwoVexler;
    lc.isSelectPlayer1 = true;
    game::PlayerAppOptions o;
    o.app = HiddenTestWindow();
    o.scene = "GameTwoVexler";
    o.setup = {};
    std::string error;
    int code = 0;
    app = game::OpenPlayerApp(o, &error, &code);
    if (!app && code == 3) GTEST_SKIP() << error;
    ASSERT_NE(app, nullptr) << error;
    auto* round = FindObjectOfType<TwoVexlerGameController>();
    ASSERT_NE(round, nullptr);
    gc = round;
    gc->musicController = std::make_shared<VirtualRoundMusic>();
    gc->musicController->presetChart = MakeChart({{3.0f, 0, 0.0f, true}, {3.0f + 1e-3f, 0, 0.0f, false}});
    driver = std::make_unique<WindowDriver>(*app, *gc, 1.0f / 60.0f);
    for (int i = 0; i < 600 && !gc->isPlaying(); ++i) driver->Step();
    ASSERT_TRUE(gc->isPlaying());
    // Both boxes reach their lines in the same frame: step until the next frame brings them there.
    BoxBase *lower = nullptr, *upper = nullptr;
    const float step = gc->boxSpeed / 60.0f;
    auto due = [&](BoxBase* b) {
        const float P = gc->GetPerfectArea(b->isNoteDownToUp)->position().y;
        const float next = b->transform()->position().y + (b->isNoteDownToUp ? step : -step);
        return std::fabs(next - P) <= step;
    };
    for (int i = 0; i < 60 * 8; ++i) {
        for (BoxBase* b : ActiveBoxes()) (b->isNoteDownToUp ? upper : lower) = b;
        if (lower && upper && due(lower)) break;
        driver->Step();
    }
    ASSERT_TRUE(lower && upper);
    driver->Key(SDLK_d, true);
    driver->Key(SDLK_LEFT, true);
    driver->Step();
    EXPECT_TRUE(lower->isTouched) << "D: the lower lane 0";
    EXPECT_TRUE(upper->isTouched) << "Left: the upper lane 0";
    driver->Step(3);   // held in the same frames
    driver->Key(SDLK_d, false);
    driver->Key(SDLK_LEFT, false);
    driver->Step(2);
    EXPECT_EQ(round->roundState->FirstPlayer().Hit(), 1);
    EXPECT_EQ(round->roundState->SecondPlayer().Hit(), 1);
    EXPECT_EQ(round->roundState->FirstPlayer().Miss() + round->roundState->SecondPlayer().Miss(), 0);
    // The frame as the window drew it.
    auto shot = app->window().renderer().ReadPixels();
    ASSERT_TRUE(shot.has_value());
    EXPECT_GT(shot->width, 0);
    EXPECT_GT(shot->height, 0);
}

}  // namespace
}  // namespace nf::test
