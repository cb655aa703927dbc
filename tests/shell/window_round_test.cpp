// The player's app in a window (SDL dummy driver, software renderer) on the packaged song,
// played by lane keys pushed into the window's queue: the window's pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/sdl_test_support.hpp"
#include "shell/visual_round_support.hpp"
#include "platform/setup.hpp"
#include "shell/game_app.hpp"
#include "shell/window_driver.hpp"

namespace nf::test {
namespace {

class WindowRoundTest : public VisualRoundTest {};

// The window's pixels of a round played in the player's app by lane keys pushed into the
// window's queue: an arrow's colour on its lane and the judgement word over the background.
TEST_F(WindowRoundTest, WindowShowsBoxesAndTheJudgementText) {
    h.reset();
    game::PlayerAppOptions o;
    o.app = nf::test::HiddenTestWindow();
    o.scene = "Game";
    o.setup = {};   // analytics in memory
    std::string error;
    int code = 0;
    auto app = game::OpenPlayerApp(o, &error, &code);
    if (!app && code == 3) GTEST_SKIP() << error;
    ASSERT_NE(app, nullptr) << error;
    gc = FindObjectOfType<GameController>();
    ASSERT_NE(gc, nullptr);
    WindowDriver driver(*app, *gc, 1.0f / 60.0f);
    const std::array<SDL_Keycode, 4> kLaneKeys = {SDLK_d, SDLK_f, SDLK_j, SDLK_k};
    std::vector<SDL_Keycode> pressed;
    int presses = 0;
    render::Rect wordRect;
    std::string word;
    BoxBase* shown = nullptr;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        for (SDL_Keycode k : pressed) driver.Key(k, false);   // a tap lifts on the next frame
        pressed.clear();
        for (int lane = 0; lane < 4; ++lane)
            if (BoxBase* b = driver.DueBox(lane); b && !b->IsLongNote()) {
                driver.Key(kLaneKeys[size_t(lane)], true);
                pressed.push_back(kLaneKeys[size_t(lane)]);
                ++presses;
            }
        driver.Step();
        word = DrawnWord(app->lastDrawList(), &wordRect);
        shown = nullptr;
        gc->ForEachActiveBox([&](BoxBase* b) {
            const glm::vec2 at = IconOnScreen(*gc, *b);
            if (!shown && !b->isOpponent && !b->IsLongNote() && b->isShowNote && at.y > 300.0f && at.y < 900.0f)
                shown = b;
        });
        if (!word.empty() && shown && presses > 0) break;
    }
    ASSERT_FALSE(word.empty()) << "no judgement word drawn";
    ASSERT_NE(shown, nullptr) << "no player box on screen";
    auto img = app->window().renderer().ReadPixels();
    ASSERT_TRUE(img.has_value());
    // Kept for a look by eye: the test's folder holds the frame checked.
    app->window().SaveScreenshot((dir / "played_round.png").string());
    if (const char* keep = std::getenv("NF_VISUAL_SHOT")) app->window().SaveScreenshot(keep);
    auto pixel = [&](float x, float y) { return img->At(int(x), img->height - 1 - int(y)); };
    ExpectLaneRim(*img, *gc, *shown);
    // Some pixel in the word's box differs from the background.
    const auto bg = pixel(8.0f, 8.0f);
    int changed = 0;
    for (float y = wordRect.y; y < wordRect.y + wordRect.h; y += 2.0f)
        for (float x = wordRect.x; x < wordRect.x + wordRect.w; x += 2.0f) {
            const auto q = pixel(std::clamp(x, 0.0f, float(img->width - 1)), std::clamp(y, 0.0f, float(img->height - 1)));
            changed += std::abs(int(q.r) - int(bg.r)) + std::abs(int(q.g) - int(bg.g)) + std::abs(int(q.b) - int(bg.b)) > 60;
        }
    EXPECT_GT(changed, 10) << "the judgement word left the background as it was";
    gc = nullptr;
    app.reset();
    platform::Uninstall();
}

}  // namespace
}  // namespace nf::test
