// The tile-hopping round in the player's window (SDL dummy driver, software renderer) on a
// packaged song, steered by real SDL mouse-drag events and the Left key pushed into the
// window's queue: the window's pixels show the platforms in perspective in a theme colour,
// the ball in front of them, and the ball following the drag.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/sdl_test_support.hpp"
#include "modes/pad_leaps/pad_leaps_game_controller.hpp"
#include "platform/setup.hpp"
#include "shell/game_app.hpp"
#include "shell/visual_round_support.hpp"
#include "shell/window_events.hpp"

namespace nf::test {
namespace {

class WindowPadLeapsTest : public VisualRoundTest {};

struct Shot {
    render::Image img;
    int Width() const { return img.width; }
    int Height() const { return img.height; }
    // Game-area pixel, origin bottom-left.
    render::Image::Pixel At(int x, int y) const {
        return img.At(std::clamp(x, 0, img.width - 1), img.height - 1 - std::clamp(y, 0, img.height - 1));
    }
};

bool Near(render::Image::Pixel p, glm::vec3 want, int tolerance) {
    return std::abs(int(p.r) - int(want.r)) <= tolerance && std::abs(int(p.g) - int(want.g)) <= tolerance &&
           std::abs(int(p.b) - int(want.b)) <= tolerance;
}

// Width in pixels of the run of `want`-coloured pixels on row y around x.
int RunWidth(const Shot& s, int x, int y, glm::vec3 want) {
    if (!Near(s.At(x, y), want, 40)) return 0;
    int a = x, b = x;
    while (a > 0 && Near(s.At(a - 1, y), want, 40)) --a;
    while (b < s.Width() - 1 && Near(s.At(b + 1, y), want, 40)) ++b;
    return b - a + 1;
}

TEST_F(WindowPadLeapsTest, PlatformsInPerspectiveAndTheBallFollowsTheDrag) {
    h.reset();
    game::PlayerAppOptions o;
    o.app = nf::test::HiddenTestWindow();
    o.scene = "PadLeapsGame";
    o.setup = {};
    std::string error;
    int code = 0;
    auto app = game::OpenPlayerApp(o, &error, &code);
    if (!app && code == 3) GTEST_SKIP() << error;
    ASSERT_NE(app, nullptr) << error;
    auto* round = FindObjectOfType<padleaps::PadLeapsGameController>();
    ASSERT_NE(round, nullptr);
    WindowEvents ev(*app, 1.0f / 60.0f);
    for (int i = 0; i < 60 * 12 && !(round->isPlaying() && round->manager && round->manager->player.isMoving); ++i)
        ev.Step();
    ASSERT_TRUE(round->isPlaying());
    ASSERT_TRUE(round->manager && round->manager->player.isMoving);
    auto& m = *round->manager;
    // On to where the song's first platforms are near (the theme's fade is long over by then).
    for (int i = 0; i < 60 * 15 && m.levelGenerator.Count() > 1 &&
                    m.player.position.z < m.levelGenerator.GetSpecificPlatform(1)->z - 12.0f;
         ++i)
        ev.Step();
    ASSERT_GT(m.levelGenerator.Count(), 2u);
    Camera* cam = round->mainCamera.get();
    ASSERT_NE(cam, nullptr);
    auto screenX = [&](glm::vec3 w) { return cam->WorldToScreenPoint(w).x; };
    const float ballStart = screenX(m.player.PartWorld());

    // Drag right: press at the middle of the screen, move 120 pixels right over 20 frames.
    const glm::vec2 centre(270.0f, 300.0f);
    ev.Motion(ev.WindowPixel(centre));
    ev.Mouse(ev.WindowPixel(centre), true);
    ev.Step();
    for (int i = 1; i <= 20; ++i) {
        ev.Motion(ev.WindowPixel(centre + glm::vec2(2.0f * float(i), 0.0f)));
        ev.Step();
    }
    ev.Step(10);
    const float ballRight = screenX(m.player.PartWorld());
    EXPECT_GT(m.player.lateralOffset, 0.5f);
    EXPECT_GT(ballRight, ballStart + 20.0f) << "the ball follows the drag to the right";
    ev.Mouse(ev.WindowPixel(centre + glm::vec2(40.0f, 0.0f)), false);
    ev.Step();

    // Capture the frame: the nearest platform ahead and one further on.
    auto img = app->window().renderer().ReadPixels();
    ASSERT_TRUE(img.has_value());
    app->window().SaveScreenshot((dir / "pad_leaps.png").string());
    if (const char* keep = std::getenv("NF_VISUAL_SHOT")) app->window().SaveScreenshot(keep);
    const Shot shot{*img};
    const Color theme = m.gameTheme.currentGameColor;
    // The platform's top face: the theme colour x 1.3 (clamped), lit from above.
    const float top = 0.55f + 0.45f * glm::dot(glm::vec3(0, 1, 0), glm::normalize(glm::vec3(-0.4f, 0.8f, -0.6f)));
    const glm::vec3 want = 255.0f * top *
                           glm::min(glm::vec3(theme.r, theme.g, theme.b) * 1.3f, glm::vec3(1.0f));
    std::vector<std::pair<float, int>> widths;  // (depth, pixel width) of visible platforms
    for (const auto& p : m.levelGenerator.Platforms()) {
        const glm::vec3 s = cam->WorldToScreenPoint({p->x, p->y + 0.15f, p->z});
        if (s.z < 2.0f || s.x < 5 || s.x > 535 || s.y < 5 || s.y > 955) continue;
        const int w = RunWidth(shot, int(s.x), int(s.y), want);
        if (w > 0) widths.emplace_back(s.z, w);
    }
    ASSERT_GE(widths.size(), 2u) << "platforms in the theme colour on screen";
    std::sort(widths.begin(), widths.end());
    EXPECT_GT(widths.front().second, widths.back().second) << "nearer platforms are wider";
    // Lanes converge: the outer lanes' screen gap shrinks with distance.
    const float z0 = m.player.position.z + 10.0f, z1 = m.player.position.z + 60.0f;
    EXPECT_GT(screenX({4, 0, z0}) - screenX({-4, 0, z0}), 2.0f * (screenX({4, 0, z1}) - screenX({-4, 0, z1})));
    // The ball is drawn in front: its centre pixel is the ball's (near white), not a platform's.
    const glm::vec3 ballAt = cam->WorldToScreenPoint(m.player.PartWorld() + glm::vec3(0, 0.8f, 0));
    const auto ballPixel = shot.At(int(ballAt.x), int(ballAt.y));
    EXPECT_GT(int(ballPixel.r) + int(ballPixel.g) + int(ballPixel.b), 3 * 150) << "the ball is drawn";

    // The Left key drags the other way.
    ev.Key(SDLK_LEFT, true);
    ev.Step(40);
    ev.Key(SDLK_LEFT, false);
    ev.Step(10);
    EXPECT_LT(screenX(m.player.PartWorld()), ballRight - 20.0f) << "the ball follows the Left key";
    app.reset();
    platform::Uninstall();
}

}  // namespace
}  // namespace nf::test
