// The player's app in a window (SDL dummy driver, software renderer) started as with no
// arguments: Home, a click on the enter button, the mode select and its week panel, the
// week's first song playing, and the quit dialog after Escape, each checked by the window's
// pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <glm/vec2.hpp>

#include "engine/core/object.hpp"
#include "engine/gfx/world_render.hpp"
#include "engine/sdl/sdl_app.hpp"
#include "engine/sdl/sdl_codec_install.hpp"
#include "engine/sdl/sdl_image_codec.hpp"
#include "engine/sdl/sdl_input.hpp"
#include "engine/sdl_test_support.hpp"
#include "foundation/game_constants.hpp"
#include "gameplay/game_controller.hpp"
#include "shell/game_app.hpp"
#include "shell/home_controller.hpp"
#include "shell/visual_round_support.hpp"
#include "shell_fixture.hpp"
#include "shell/window_events.hpp"

namespace nf::test {
namespace {

// The look's colours the screens are drawn in.
constexpr int kDeep[3] = {0x16, 0x22, 0x2E};
constexpr int kWarm[3] = {0xFF, 0x9F, 0x1C};
constexpr int kSlate[3] = {0x1C, 0x2A, 0x38};

class WindowHomeTest : public ShellTest {
protected:
    std::unique_ptr<SdlApp> app;

    void SetUp() override {
        ShellTest::SetUp();
        h.reset();
        RegisterGfxComponents();
        InstallSdlImageCodec();
    }
    void TearDown() override {
        app.reset();
        ShellTest::TearDown();
    }

    // The window's events, at the frame rate the test steps.
    WindowEvents Events() { return WindowEvents(*app, 1.0f / 60.0f); }
    void Step(int frames = 1) { Events().Step(frames); }
    bool StepUntil(const std::string& scene, int frames = 600) {
        for (int i = 0; i < frames && SceneManager::activeSceneName() != scene; ++i) Step();
        return SceneManager::activeSceneName() == scene;
    }
    // Steps until the scene loading screen has hidden (at most `frames`).
    bool StepUntilLoadingHidden(int frames = 600) {
        for (int i = 0; i < frames && SceneLoadingShown(); ++i) Step();
        return !SceneLoadingShown();
    }

    // A point of the UI canvas (1080 wide reference, origin at the centre, y up) in window pixels.
    glm::vec2 CanvasPixel(glm::vec2 ref) {
        const int gw = app->window().gameWidth(), gh = app->window().gameHeight();
        const float scale = float(gw) / 1080.0f;
        return Events().WindowPixel({float(gw) / 2 + ref.x * scale, float(gh) / 2 + ref.y * scale});
    }
    // The colour drawn at a canvas point in the last frame.
    render::Image::Pixel ColourAt(glm::vec2 ref) {
        auto img = app->window().renderer().ReadPixels();
        EXPECT_TRUE(img.has_value());
        if (!img) return {};
        const float scale = float(img->width) / 1080.0f;
        const int x = int(float(img->width) / 2 + ref.x * scale);
        const int y = int(float(img->height) / 2 - ref.y * scale);
        return img->At(x, y);
    }
    bool Is(render::Image::Pixel p, const int (&c)[3]) { return Near(p, c[0], c[1], c[2], 12); }

    void Click(glm::vec2 ref) {
        const glm::vec2 at = CanvasPixel(ref);
        for (bool down : {true, false}) {
            Events().Mouse(at, down);
            Step(2);
        }
    }
    void Key(SDL_Keycode key) {
        for (bool down : {true, false}) {
            Events().Key(key, down);
            Step(2);
        }
    }
};

TEST_F(WindowHomeTest, HomeToModeSelectToTheWeekStartByClicks) {
    GameConstants::IGTSGIFT = 0;
    GameConstants::TIMEWLAOA = 0;
    game::PlayerAppOptions o;  // the scene of a run without arguments
    o.app = HiddenTestWindow();
    o.setup = {};
    ASSERT_EQ(o.scene, "Home");
    std::string error;
    int code = 0;
    app = game::OpenPlayerApp(o, &error, &code);
    if (!app && code == 3) GTEST_SKIP() << error;
    ASSERT_NE(app, nullptr) << error;
    Context();
    Step(30);
    ASSERT_TRUE(StepUntilLoadingHidden());
    ASSERT_EQ(SceneManager::activeSceneName(), "Home");
    EXPECT_TRUE(Is(ColourAt({0, -520}), kWarm)) << "the enter button";
    EXPECT_TRUE(Is(ColourAt({-500, 900}), kDeep)) << "the background";
    app->window().SaveScreenshot((dir / "home.png").string());

    Key(SDLK_ESCAPE);
    EXPECT_TRUE(Is(ColourAt({0, 200}), kSlate)) << "the quit dialog's panel";
    app->window().SaveScreenshot((dir / "quit_dialog.png").string());
    Click({200, -120});  // "No"
    Step(2);
    EXPECT_TRUE(Is(ColourAt({0, 200}), kDeep)) << "the dialog closed";

    Click({0, -520});
    ASSERT_TRUE(StepUntil("ModeSelect2"));
    ASSERT_TRUE(StepUntilLoadingHidden());
    Step(5);
    EXPECT_TRUE(Is(ColourAt({0, 380}), kWarm)) << "the story button";
    app->window().SaveScreenshot((dir / "mode_select.png").string());

    Click({0, 380});
    Step(3);
    EXPECT_TRUE(Is(ColourAt({-250, -380}), kWarm)) << "the week panel's start button";
    EXPECT_TRUE(Is(ColourAt({-400, 300}), kSlate)) << "the week panel";
    Click({0, -380});
    ASSERT_TRUE(StepUntil("Game"));
    GameController* gc = FindObjectOfType<GameController>();
    ASSERT_NE(gc, nullptr);
    // The week's first song plays: one of the player's boxes is drawn in its lane's colour.
    BoxBase* shown = nullptr;
    for (int frame = 0; frame < 60 * 20 && !shown; ++frame) {
        Step();
        gc->ForEachActiveBox([&](BoxBase* b) {
            const glm::vec2 at = IconOnScreen(*gc, *b);
            if (!shown && !b->isOpponent && !b->IsLongNote() && b->isShowNote && at.y > 300.0f && at.y < 900.0f)
                shown = b;
        });
    }
    ASSERT_NE(shown, nullptr) << "no player box on screen";
    EXPECT_TRUE(gc->isPlaying());
    auto img = app->window().renderer().ReadPixels();
    ASSERT_TRUE(img.has_value());
    app->window().SaveScreenshot((dir / "first_song.png").string());
    ExpectLaneRim(*img, *gc, *shown);
}

}  // namespace
}  // namespace nf::test
