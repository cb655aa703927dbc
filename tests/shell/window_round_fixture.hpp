#pragma once
// A round in the player's app window (SDL dummy driver, software renderer): the app on the
// play scene "Game", its round on the silent player with a chart made in code, and a driver
// that pushes SDL events into the window's queue.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/sdl_test_support.hpp"
#include "gameplay/round_fixture.hpp"
#include "platform/setup.hpp"
#include "shell/game_app.hpp"
#include "shell/window_driver.hpp"

namespace nf::test {

class WindowRoundFixture : public RoundTest {
protected:
    std::unique_ptr<SdlApp> app;
    std::unique_ptr<WindowDriver> driver;

    void TearDown() override {
        driver.reset();
        gc = nullptr;
        app.reset();
        platform::Uninstall();
        RoundTest::TearDown();
    }

    // Opens the app over the play context already set (a window of width x height, 0 for the
    // default size); skips the test where no window can be made.
    void OpenApp(const music::LevelData& chart, int width = 0, int height = 0) {
        h.reset();   // the app has its own engine
        game::PlayerAppOptions o;
        o.app = HiddenTestWindow();
        if (width > 0) o.app.window.windowWidth = width;
        if (height > 0) o.app.window.windowHeight = height;
        o.scene = "Game";
        o.setup = {};   // analytics in memory
        std::string error;
        int code = 0;
        app = game::OpenPlayerApp(o, &error, &code);
        if (!app && code == 3) GTEST_SKIP() << error;
        ASSERT_NE(app, nullptr) << error;
        gc = FindObjectOfType<GameController>();
        ASSERT_NE(gc, nullptr);
        gc->musicController = std::make_shared<VirtualRoundMusic>();
        gc->musicController->presetChart = chart;
        driver = std::make_unique<WindowDriver>(*app, *gc, 1.0f / 60.0f);
    }

    void StepUntilPlayingInWindow() {
        for (int i = 0; i < 600 && !gc->isPlaying(); ++i) driver->Step();
        ASSERT_TRUE(gc->isPlaying());
    }
};

}  // namespace nf::test
