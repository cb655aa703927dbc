// The play scene as drawn: the packaged song's round played by the bot, then the frame's draw
// list (headless backend); and the player's app in a window (SDL dummy driver, software
// renderer) played by lane keys, then its pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/world_render.hpp"
#include "engine/core/screen.hpp"
#include "engine/render/render_system.hpp"
#include "engine/sdl/sdl_app.hpp"
#include "engine/sdl/sdl_codec_install.hpp"
#include "engine/sdl/sdl_image_codec.hpp"
#include "engine/sdl_test_support.hpp"
#include "gameplay/bot_driver.hpp"
#include "gameplay/judgement_text.hpp"
#include "gameplay/round_fixture.hpp"
#include "gameplay/round_visuals.hpp"
#include "gameplay/window_driver.hpp"
#include "platform/setup.hpp"
#include "shell/game_app.hpp"

namespace nf::test {
namespace {

const std::set<std::string> kWords = {"PERFECT", "GOOD", "COOL", "BAD"};

glm::vec2 Centre(const render::Quad& q) { return (q[0] + q[1] + q[2] + q[3]) * 0.25f; }

// The screen position of a box's arrow.
glm::vec2 IconOnScreen(const GameController& gc, const BoxBase& b) {
    const SceneObject* icon = b.icon.get();
    const glm::vec3 w = icon ? icon->transform()->position() : b.transform()->position();
    const glm::vec3 s = gc.mainCamera->WorldToScreenPoint(w);
    return {s.x, s.y};
}

bool HasQuadAt(const render::DrawList& list, glm::vec2 at, float tolerance) {
    for (const render::DrawCommand& c : list.commands())
        if (const auto* t = std::get_if<render::TexturedQuad>(&c.payload))
            if (glm::length(Centre(t->corners) - at) <= tolerance) return true;
    return false;
}

// The judgement word drawn in the list (with some alpha), or "".
std::string DrawnWord(const render::DrawList& list, render::Rect* rect = nullptr) {
    for (const render::DrawCommand& c : list.commands())
        if (const auto* t = std::get_if<render::TextRun>(&c.payload))
            if (kWords.count(t->text) && t->style.color.a > 0.05f) {
                if (rect) *rect = t->rect;
                return t->text;
            }
    return "";
}

class VisualRoundTest : public RoundTest {
protected:
    void SetUp() override {
        RoundTest::SetUp();
        RegisterGfxComponents();
        InstallSdlImageCodec();   // the art is SVG: real sizes and pivots, not placeholders
        LevelController::Destroy();
        ASSERT_EQ(game::HandleOption({"notefall", "--song", "first_light"}, 1), 2);
    }
};

TEST_F(VisualRoundTest, BoxesAreDrawnOnTheirLanesAndAPressShowsItsJudgementWord) {
    ASSERT_TRUE(h->LoadScene("Game"));
    gc = FindObjectOfType<GameController>();
    ASSERT_NE(gc, nullptr);
    RoundBot bot(RoundBot::Mode::OnLine);
    const float dt = 1.0f / 60.0f;
    std::array<bool, 4> laneSeen{};
    std::array<float, 4> laneX{};
    for (int i = 0; i < 4; ++i) laneX[size_t(i)] = ScreenOf(gc->defaulBoxPos[size_t(i)]->position().x, 0.0f).x;
    std::string word;
    render::DrawList list;
    for (int frame = 0; frame < 60 * 30 && (!std::all_of(laneSeen.begin(), laneSeen.end(), [](bool b) { return b; }) ||
                                             word.empty());
         ++frame) {
        h->InputAt(h->frame() + 1) = bot.Plan(*gc, dt);
        h->Step(1, dt);
        list.Clear();
        render::RenderSystem::Build(list);
        gc->ForEachActiveBox([&](BoxBase* b) {
            // A pressed box hides its arrow.
            if (!b->icon || !b->icon->activeInHierarchy()) return;
            const glm::vec2 at = IconOnScreen(*gc, *b);
            if (at.y < 0.0f || at.y > float(Screen::height())) return;   // not on screen yet, or gone
            // Every shown box is drawn where it is, on its lane's column.
            ASSERT_TRUE(HasQuadAt(list, at, 2.0f)) << "box " << b->boxID << " lane " << b->lane;
            EXPECT_NEAR(at.x, laneX[size_t(b->lane)], 2.0f);
            laneSeen[size_t(b->lane)] = true;
        });
        if (bot.presses > 0 && word.empty()) word = DrawnWord(list);
    }
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(laneSeen[size_t(i)]) << "no box drawn on lane " << i;
    EXPECT_GT(bot.presses, 0);
    EXPECT_EQ(word, "PERFECT");
    // The HUD shows the round's own numbers.
    bool scoreShown = false;
    for (const render::DrawCommand& c : list.commands())
        if (const auto* t = std::get_if<render::TextRun>(&c.payload))
            scoreShown |= t->text == RoundHudView::ScoreLine(gc->score, gc->combo, gc->missCount);
    EXPECT_TRUE(scoreShown);
    EXPECT_GT(gc->score, 0);
}

// The window's pixels of a round played in the player's app by lane keys pushed into the
// window's queue: an arrow's colour on its lane and the judgement word over the background.
TEST_F(VisualRoundTest, WindowShowsBoxesAndTheJudgementText) {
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
    const glm::vec2 at = IconOnScreen(*gc, *shown);
    auto img = app->window().renderer().ReadPixels();
    ASSERT_TRUE(img.has_value());
    // Kept for a look by eye: the test's folder holds the frame checked.
    app->window().SaveScreenshot((dir / "played_round.png").string());
    if (const char* keep = std::getenv("NF_VISUAL_SHOT")) app->window().SaveScreenshot(keep);
    auto pixel = [&](float x, float y) { return img->At(int(x), img->height - 1 - int(y)); };
    // The arrow's rim (a point inside the box, off the white arrow) has the lane's colour.
    static const std::array<std::array<int, 3>, 4> kLane = {
        {{0xc2, 0x4b, 0xff}, {0x27, 0xc6, 0xf5}, {0x3e, 0xe0, 0x7a}, {0xff, 0x4d, 0x6a}}};
    // A short box's arrow is 1.36 world units wide; the camera shows 2 x 5.69 units of height.
    const float rim = 0.35f * 1.36f * float(img->height) / (2.0f * 5.69f);
    const auto p = pixel(at.x - rim, at.y - rim);
    const auto& want = kLane[size_t(shown->lane)];
    EXPECT_NEAR(int(p.r), want[0], 40) << "lane " << shown->lane;
    EXPECT_NEAR(int(p.g), want[1], 40);
    EXPECT_NEAR(int(p.b), want[2], 40);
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

// A hold draws its line from the arrow up along its length, capped at the far end.
TEST_F(VisualRoundTest, HoldBoxDrawsItsLineAlongItsLength) {
    Load(MakeChart({{3.0f, 1, 2.0f, true}}));
    BoxBase* hold = nullptr;
    for (int i = 0; i < 60 * 6 && !hold; ++i) {
        h->Step(1, 1.0f / 60.0f);
        gc->ForEachActiveBox([&](BoxBase* b) {
            if (b->IsLongNote() && b->gameObject()->activeInHierarchy()) hold = b;
        });
    }
    ASSERT_NE(hold, nullptr) << "no hold box spawned";
    // Let it scroll onto the screen.
    for (int i = 0; i < 60 && IconOnScreen(*gc, *hold).y > float(Screen::height()) * 0.8f; ++i) h->Step(1, 1.0f / 60.0f);
    render::DrawList list;
    render::RenderSystem::Build(list);
    const float pxPerUnit = float(Screen::height()) / (2.0f * gc->mainCamera->orthographicSize);
    const glm::vec2 head = IconOnScreen(*gc, *hold);
    bool line = false;
    for (const render::DrawCommand& c : list.commands())
        if (const auto* t = std::get_if<render::TexturedQuad>(&c.payload)) {
            const float bottom = t->corners[0].y, top = t->corners[3].y;
            if (std::abs(Centre(t->corners).x - head.x) < 2.0f && std::abs(bottom - head.y) < 2.0f &&
                std::abs((top - bottom) - hold->sizeY * pxPerUnit) < 3.0f)
                line = true;
        }
    EXPECT_TRUE(line) << "size " << hold->sizeY;
}

}  // namespace
}  // namespace nf::test
