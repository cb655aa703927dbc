// The play scene in a real window, played with the lane keys D F J K pushed as SDL key events:
// a PERFECT press shows its touch effect on the line and the judgement word, read off the
// window's pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/world_render.hpp"
#include "engine/sdl/sdl_app.hpp"
#include "engine/sdl/sdl_codec_install.hpp"
#include "engine/sdl/sdl_image_codec.hpp"
#include "engine/sdl_test_support.hpp"
#include "gameplay/touch_effect.hpp"
#include "gameplay/round_fixture.hpp"
#include "shell/game_app.hpp"

namespace nf::test {
namespace {

// Plays the packaged song in a hidden SDL window and inspects the frame that shows a judgement
// word. Each turn of the loop finds the boxes about to reach the line, pushes key events for their
// lanes and runs one app frame, whose input hook passes the snapshot through KeyTouches. The draw
// list tells when and where the word is shown; the pixels read back afterwards show whether the
// word and the splash were really painted.
const std::set<std::string> kWords = {"PERFECT", "GOOD", "COOL", "BAD"};
// Indexed by a box's lane, so the order matters: lane 0 is D and lane 3 is K.
constexpr std::array<SDL_Keycode, 4> kLaneKeys = {SDLK_d, SDLK_f, SDLK_j, SDLK_k};
// The splash's tint: a colour nothing else in the scene uses.
const Color kSplash(1.0f, 0.0f, 1.0f, 1.0f);

void PushKey(SdlApp& app, SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(app.window().sdlWindow());
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    // SDL copies the event into its queue, so the local may go out of scope.
    SDL_PushEvent(&e);
}

// Needs a non-null rect, which is written only when a word is found. A word faded to an alpha of
// 0.05 or less counts as not drawn.
bool WordDrawn(const render::DrawList& list, render::Rect* rect) {
    for (const render::DrawCommand& c : list.commands())
        if (const auto* t = std::get_if<render::TextRun>(&c.payload))
            if (kWords.count(t->text) && t->style.color.a > 0.05f) {
                *rect = t->rect;
                return true;
            }
    return false;
}

class TouchEffectWindowTest : public RoundTest {
protected:
    void SetUp() override {
        RoundTest::SetUp();
        RegisterGfxComponents();
        InstallSdlImageCodec();
        LevelController::Destroy();
        // A fatal failure in SetUp keeps the test body from running, so no round starts without
        // the chosen song.
        ASSERT_EQ(game::HandleOption({"notefall", "--song", "first_light"}, 1), 2);
    }
};

TEST_F(TouchEffectWindowTest, LaneKeysShowTheTouchEffectAndTheJudgementWord) {
    h.reset();
    std::string error;
    auto app = SdlApp::Create(HiddenTestWindow(), &error);
    if (!app) GTEST_SKIP() << "no window: " << error;
    app->onInput = [](InputSnapshot& input) { platform::KeyTouches::Shared().Apply(input); };
    ASSERT_TRUE(app->LoadScene("Game"));
    gc = FindObjectOfType<GameController>();
    ASSERT_NE(gc, nullptr);
    // The round's splash: the content's splash art, tinted, up for a second.
    SceneObject* splash = SceneObject::Create("Splash");
    auto* sr = splash->AddComponent<SpriteRenderer>();
    sr->sprite = AssetRef<Sprite>(std::string("Gameplay/TouchSplash"));
    sr->color = kSplash;
    sr->sortingOrder = 100;
    auto* effect = splash->AddComponent<TouchEffect>();
    effect->particle = splash;
    effect->time = 1.0f;
    // With the template switched off, the magenta found later has to come from a pooled effect and
    // not from this object.
    splash->SetActive(false);
    gc->touchEffectTemplate = splash;

    const float dt = 1.0f / 60.0f;
    std::set<int> pressed;
    std::vector<SDL_Keycode> release;
    render::Rect wordRect;
    bool word = false;
    // word is overwritten each frame, not latched, so after a successful exit wordRect and the
    // pixels belong to the same frame. The limit is 25 seconds of game time.
    for (int frame = 0; frame < 60 * 25 && !(word && gc->perfectCount > 0); ++frame) {
        // Keys go up one frame after they went down, so the game gets a frame with the key held.
        for (SDL_Keycode k : release) PushKey(*app, k, false);
        release.clear();
        if (gc->isPlaying()) {
            const float P = gc->GetPerfectArea(false)->position().y;
            gc->ForEachActiveBox([&](BoxBase* b) {
                if (b->isOpponent || b->isTouched || b->IsLongNote() || pressed.count(b->boxID)) return;
                // Presses on the last frame before the box passes the line. With P = -3, speed 6
                // and dt 1/60 a box falls 0.1 per frame: at -2.85 it waits, at -2.95 it is
                // pressed.
                if (b->transform()->position().y - gc->boxSpeed * dt > P) return;
                pressed.insert(b->boxID);
                PushKey(*app, kLaneKeys[static_cast<size_t>(b->lane)], true);
                release.push_back(kLaneKeys[static_cast<size_t>(b->lane)]);
            });
        }
        app->Frame(dt);
        word = WordDrawn(app->lastDrawList(), &wordRect);
    }
    ASSERT_GT(gc->perfectCount, 0) << "no PERFECT press from the keys";
    ASSERT_TRUE(word) << "no judgement word drawn";
    // Checked before the lookup below, because operator[] would insert an empty entry for a
    // missing key and the dereference would fail.
    ASSERT_EQ(gc->touchEffectPoolHash.count("default"), 1u);
    const ObjectPool& pool = *gc->touchEffectPoolHash["default"];
    ASSERT_FALSE(pool.activeObjects().empty());
    const glm::vec3 w = pool.activeObjects().back()->transform()->position();
    const glm::vec3 s = gc->mainCamera->WorldToScreenPoint(w);

    auto img = app->window().renderer().ReadPixels();
    ASSERT_TRUE(img.has_value());
    app->window().SaveScreenshot((dir / "touch_effect.png").string());
    auto pixel = [&](float x, float y) {
        // Screen y grows upwards while image rows run downwards: in a 720-row image y = 0 is row
        // 719. Clamping lets the scans below reach past the window's edge.
        return img->At(std::clamp(int(x), 0, img->width - 1), img->height - 1 - std::clamp(int(y), 0, img->height - 1));
    };
    // The splash's magenta shows around its centre.
    int magenta = 0;
    for (float dy = -60.0f; dy <= 60.0f; dy += 3.0f)
        for (float dx = -60.0f; dx <= 60.0f; dx += 3.0f) magenta += Near(pixel(s.x + dx, s.y + dy), 255, 0, 255, 60);
    EXPECT_GT(magenta, 10) << "no touch effect around (" << s.x << ", " << s.y << ")";
    // The judgement word changes the pixels of its box.
    const auto bg = pixel(8.0f, 8.0f);
    int changed = 0;
    for (float y = wordRect.y; y < wordRect.y + wordRect.h; y += 2.0f)
        for (float x = wordRect.x; x < wordRect.x + wordRect.w; x += 2.0f) {
            const auto q = pixel(x, y);
            // Addition binds tighter than the comparison, so the three channel differences are
            // summed first and the pixel adds 1 if the sum exceeds 60: 30 + 20 + 15 counts, 20 +
            // 20 + 20 does not.
            changed += std::abs(int(q.r) - int(bg.r)) + std::abs(int(q.g) - int(bg.g)) + std::abs(int(q.b) - int(bg.b)) > 60;
        }
    EXPECT_GT(changed, 10) << "the judgement word left the background as it was";
    // gc points into the app's scene, so it is cleared before the app is destroyed.
    gc = nullptr;
    app.reset();
}

}  // namespace
}  // namespace nf::test
