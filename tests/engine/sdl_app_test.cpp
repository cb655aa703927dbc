/*
 * Drives the SDL application end to end, first in process through the SdlAppTest fixture and then
 * as the built executable. The in-process tests load the Showcase scene, push SDL events or run
 * frames, and look at the result through screenshots, a textual snapshot of the scene, or the
 * Input state. One of them closes the window and repeats the run headless to show that both end in
 * the same state. The executable tests run the program as a child process, judge its exit code and
 * output, and are skipped when the program is missing.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sys/wait.h>

#include "engine/core/harness.hpp"
#include "engine/core/input_state.hpp"
#include "engine/gfx/particle_system.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/world_render.hpp"
#include "engine/render/active_backend.hpp"
#include "engine/sdl/sdl_app.hpp"
#include "engine/sdl/sdl_codec_install.hpp"
#include "engine/sdl/sdl_image_codec.hpp"
#include "engine/store/files.hpp"
#include "sdl_test_support.hpp"
#include "support/test_dirs.hpp"

namespace nf {
namespace {

namespace fs = std::filesystem;
using render::Image;

// The prefix keeps these directories apart from those of the other SDL tests.
fs::path TempDir(const std::string& name) { return test::FreshBuildTmpDir("sdl_app_" + name); }

using test::AtGame;
using test::Near;
constexpr int kNear = 12;   // per channel, for the showcase's flat colours

// The showcase's sorting squares, seen at 100 pixels per unit around the screen centre.
void ExpectShowcaseSorting(const Image& img) {
    // The size is checked first because the sample points below are fixed pixels of a 540 x 960
    // image. A fatal failure here returns from this helper alone, not from the calling test.
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);
    EXPECT_TRUE(Near(AtGame(img, 190, 730), 0xF0, 0x32, 0x28, kNear)) << "red alone";
    // The point lies where the red and green squares overlap, so the colour tells which was drawn
    // last. The points on one square alone show that both are there at all.
    EXPECT_TRUE(Near(AtGame(img, 245, 680), 0x14, 0xC8, 0x50, kNear)) << "green (order 1) over red (order 0)";
    EXPECT_TRUE(Near(AtGame(img, 300, 700), 0x14, 0xC8, 0x50, kNear)) << "green alone";
    EXPECT_TRUE(Near(AtGame(img, 295, 640), 0x1E, 0x50, 0xFF, kNear)) << "blue (order 2) over green";
    EXPECT_TRUE(Near(AtGame(img, 350, 590), 0x1E, 0x50, 0xFF, kNear)) << "blue alone";
    EXPECT_TRUE(Near(AtGame(img, 50, 600), 0x1B, 0x1B, 0x3A, kNear)) << "the backdrop (layer -1) behind everything";
}

// Everything a test can see of the game's state, by object path.
std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> out;
    // A std::function rather than a plain lambda, because the visitor has to call itself by name
    // for the children.
    std::function<void(SceneObject*)> visit = [&](SceneObject* o) {
        glm::vec3 p = o->transform()->position();
        glm::vec3 e = o->transform()->eulerAngles();
        char buf[256];
        // Nine significant digits tell any two different floats apart, so the comparison of
        // snapshots is exact and not rounded. The leading 1 or 0 is whether the object is active
        // in the hierarchy.
        std::snprintf(buf, sizeof buf, "%d pos %.9g %.9g %.9g rot %.9g %.9g %.9g", o->activeInHierarchy() ? 1 : 0, p.x, p.y,
                      p.z, e.x, e.y, e.z);
        std::string s = buf;
        if (auto* t = o->GetComponent<WorldText>()) s += " text " + t->text;
        if (auto* r = o->GetComponent<SpriteRenderer>()) s += " colour " + r->color.ToHex() + " sprite " + (r->sprite ? r->sprite->name : "");
        if (auto* ps = o->GetComponent<ParticleSystem>()) {
            // The count goes in before the positions, so a run with fewer particles differs even
            // at the start of the list.
            s += " particles " + std::to_string(ps->particleCount());
            for (const auto& q : ps->particles()) {
                std::snprintf(buf, sizeof buf, " %.9g,%.9g", q.position.x, q.position.y);
                s += buf;
            }
        }
        // The path is the key, so two objects with the same path would leave just the one visited
        // last.
        out[o->path()] = s;
        for (const auto& c : o->children()) visit(c.get());
    };
    for (SceneObject* r : detail::SceneRoots()) visit(r);
    return out;
}

class SdlAppTest : public test::SdlAppFixture {};

TEST_F(SdlAppTest, ShowcaseScreenshotShowsSpritesInSortingOrder) {
    fs::path shot = TempDir("shot") / "showcase.png";
    // A fatal failure inside a helper ends the helper but not this test, so the macro is needed to
    // stop here before a missing screenshot is read.
    ASSERT_NO_FATAL_FAILURE(test::RunShowcase(*app, 30, shot));
    EXPECT_EQ(app->frames(), 30);
    EXPECT_GT(LastWorldRendererCount(), 10);
    std::optional<Image> img;
    // Fills the optional on success. Stopping on failure keeps the dereference below from touching
    // an empty one.
    ASSERT_NO_FATAL_FAILURE(test::ReadScreenshot(shot, img));
    ExpectShowcaseSorting(*img);
    // The window's renderer measures text with the real font while the app is open.
    EXPECT_GT(render::ActiveBackend().Text().Measure(render::kDefaultFont, 30, false, false, "WWW").width,
              render::ActiveBackend().Text().Measure(render::kDefaultFont, 30, false, false, "iii").width * 1.5f);
}

TEST_F(SdlAppTest, HeadlessAndWindowedRunsEndInTheSameState) {
    ASSERT_NO_FATAL_FAILURE(test::RunShowcase(*app, 600));
    std::map<std::string, std::string> windowed = Snapshot();
    // Closes the window before the headless run, so that the second run cannot draw or measure
    // through the window's backend. The next line checks that the backend is gone.
    app.reset();
    EXPECT_FALSE(render::HasWindowBackend());

    std::map<std::string, std::string> headless;
    {
        HeadlessHarness h(1, 540, 960);
        ASSERT_TRUE(h.LoadScene("Showcase"));
        // 600 steps of 1/60 s are 10 s of game time, the same number of frames as the windowed
        // run.
        h.Step(600, 1.0f / 60);
        // Taken inside the block, while the harness and its scene are still alive.
        headless = Snapshot();
        // The headless text measurer stays the deterministic one.
        EXPECT_FLOAT_EQ(render::ActiveBackend().Text().Measure(render::kDefaultFont, 20, false, false, "abcd").width, 40.0f);
    }
    // Two empty maps would compare equal, so the scene must have real content before the
    // comparison means anything.
    ASSERT_GT(headless.size(), 10u);
    EXPECT_EQ(windowed, headless);
    // Indexing a map adds an empty string for a missing key, so a scene without a "Clock" object
    // fails here rather than crashes. It comes after the comparison, which the added entry would
    // upset.
    EXPECT_NE(headless["Clock"].find("frame 600"), std::string::npos) << headless["Clock"];
}

TEST_F(SdlAppTest, DroppedFilesAndQuitReachTheGame) {
    ASSERT_TRUE(app->LoadScene("Showcase"));
    std::vector<std::string> dropped;
    app->onDroppedFile = [&](const std::string& p) { dropped.push_back(p); };
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    // SDL expects the path of a drop event to be freed with SDL_free, so it has to come from
    // SDL_malloc and not from a literal or the stack. The path needs 14 bytes with its terminator
    // and fits in the 16.
    drop.drop.file = static_cast<char*>(SDL_malloc(16));
    std::snprintf(drop.drop.file, 16, "/tmp/song.ogg");
    SDL_PushEvent(&drop);
    app->Frame(1.0f / 60);
    EXPECT_EQ(dropped, std::vector<std::string>{"/tmp/song.ogg"});
    // Checked between the two events, so that the quit below is known to be what changes the flag.
    EXPECT_FALSE(app->quitting());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    app->Frame(1.0f / 60);
    EXPECT_TRUE(app->quitting());
    EXPECT_TRUE(app->engine().quitRequested());
}

// A press held when the window loses focus ends in a frame the game still runs: it hears of
// the pause only after that frame (a held long note must see its touch end, not freeze).
TEST_F(SdlAppTest, TheGameSeesEveryPressEndBeforeItHearsOfFocusLoss) {
    ASSERT_TRUE(app->LoadScene("Showcase"));
    std::vector<std::string> heard;
    // Records what Input reports at the very moment of the callback. A release that had not yet
    // reached the game would be absent from the string.
    app->onPauseChanged = [&](bool paused) {
        std::string s = paused ? "pause:" : "resume:";
        for (int i = 0; i < Input::touchCount(); ++i)
            if (Input::GetTouch(i).phase == TouchPhase::Canceled) s += " touch canceled";
        if (Input::GetKeyUp("d")) s += " d up";
        heard.push_back(s);
    };
    // The events carry the real window's id, as SDL's own would.
    const Uint32 id = SDL_GetWindowID(app->window().sdlWindow());
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.windowID = id;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.state = SDL_PRESSED;
    down.button.x = 100;
    down.button.y = 100;
    SDL_PushEvent(&down);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = id;
    key.key.state = SDL_PRESSED;
    key.key.keysym.sym = SDLK_d;
    SDL_PushEvent(&key);
    app->Frame(1.0f / 60);
    // Establishes that the touch and the key are really held. Without this, the releases expected
    // below would prove nothing.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetKey("d"));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = id;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    // No button-up or key-up event was pushed, so the endings seen in this frame come from the
    // focus loss itself.
    app->Frame(1.0f / 60);
    EXPECT_TRUE(app->engine().paused());
    // One entry, with both releases in it: the pause is reported once, and the touch and the key
    // have already ended by then.
    EXPECT_EQ(heard, std::vector<std::string>{"pause: touch canceled d up"});
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&focus);
    app->Frame(1.0f / 60);
    EXPECT_FALSE(app->engine().paused());
    ASSERT_EQ(heard.size(), 2u);
    // Searching backwards from position 0 can match just at the start, which makes this a prefix
    // test.
    EXPECT_EQ(heard[1].rfind("resume:", 0), 0u);
    EXPECT_EQ(Input::touchCount(), 0) << "nothing is held after coming back";
}

TEST_F(SdlAppTest, UprightAndTurnedSpritesFlipAlike) {
    // Left half red, right half blue; upright quads take the blit path, turned ones the
    // triangle path: both must show the same side on the same place.
    Image img = Image::Filled(20, 10, {255, 0, 0, 255});
    // Turns columns 10 to 19 from red to blue by clearing byte 0 and setting byte 2 of each
    // four-byte pixel. Alpha stays 255.
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x) img.rgba[size_t(y * 20 + x) * 4 + 0] = 0, img.rgba[size_t(y * 20 + x) * 4 + 2] = 255;
    SdlRenderer& r = app->window().renderer();
    render::TextureId tex = r.CreateTexture(img);
    struct Case {
        bool flipX;
        bool mirrored;  // corners given right to left (a negative x scale)
        bool redOnLeft;
    };
    // Flipping and mirroring each swap the sides once, so with both set they cancel and red is on
    // the left again.
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}, Case{true, true, true}}) {
        // A turn of 0.2 raises two of the corners by a fifth of a pixel. That is enough to make
        // the quad no longer upright, yet too little to move the sample points off their colours.
        for (float turn : {0.0f, 0.2f}) {
            SCOPED_TRACE(::testing::Message() << "flipX " << c.flipX << " mirrored " << c.mirrored << " turn " << turn);
            render::TexturedQuad q;
            q.texture = tex;
            q.flipX = c.flipX;
            float l = 100, rr = 300, b = 100, t = 200;
            // After the swap the first corner is at x 300 and the second at x 100, so the corner
            // order runs from right to left.
            if (c.mirrored) std::swap(l, rr);
            q.corners = {glm::vec2{l, b}, glm::vec2{rr, b + turn}, glm::vec2{rr, t + turn}, glm::vec2{l, t}};
            render::DrawList list;
            list.Add(q);
            r.BeginFrame();
            r.Draw(list);
            auto shot = r.ReadPixels();
            ASSERT_TRUE(shot.has_value());
            // The quad spans x 100 to 300 and changes colour at 200, so 130 and 270 are well
            // inside the two halves. Both must match, so a blank frame counts as neither order.
            bool redLeft = Near(AtGame(*shot, 130, 150), 255, 0, 0, 30) && Near(AtGame(*shot, 270, 150), 0, 0, 255, 30);
            bool blueLeft = Near(AtGame(*shot, 130, 150), 0, 0, 255, 30) && Near(AtGame(*shot, 270, 150), 255, 0, 0, 30);
            EXPECT_TRUE(c.redOnLeft ? redLeft : blueLeft);
        }
    }
}

// --- the executable ---------------------------------------------------------------------------

using test::RunCommand;
using Result = test::CommandResult;

const fs::path kExe = test::NotefallExe();

TEST(SdlAppExecutable, ScreenshotUnderXvfb) {
    if (!fs::exists(kExe)) GTEST_SKIP() << "notefall is not built";
    // The shell's "command -v" gives a non-zero code when the program cannot be found.
    if (RunCommand("command -v xvfb-run").code != 0) GTEST_SKIP() << "xvfb-run is not installed";
    fs::path shot = TempDir("xvfb") / "frame.png";
    Result r = test::RunNotefallUnderXvfb(" --scene Showcase --software --no-audio --frames 20", shot);
    // A virtual display that fails to start says nothing about the game, so it skips the test. Any
    // other failure is caught by the exit code below.
    if (test::XvfbDidNotStart(r)) GTEST_SKIP() << "Xvfb did not start: " << r.output;
    ASSERT_EQ(r.code, 0) << r.output;
    // This is a plain TEST without the application fixture, so the codec is installed here, before
    // the PNG is read back.
    InstallSdlImageCodec();
    std::optional<Image> img;
    ASSERT_NO_FATAL_FAILURE(test::ReadScreenshot(shot, img, r.output));
    ExpectShowcaseSorting(*img);
}

TEST(SdlAppExecutable, NoDisplayGivesAMessageAndExitCode) {
    if (!fs::exists(kExe)) GTEST_SKIP() << "notefall is not built";
    // An unknown driver name makes SDL's video start fail even on a machine with a display.
    // Setting it through env affects the child process alone.
    Result r = RunCommand("env SDL_VIDEODRIVER=no-such-driver " + kExe.string() + " --frames 1");
    EXPECT_EQ(r.code, 3) << r.output;
    EXPECT_NE(r.output.find("Could not open a display"), std::string::npos) << r.output;
    Result bad = RunCommand(kExe.string() + " --screenshot x.png");
    // A wrong command line gives 2 and a missing display gives 3, so a calling script can tell
    // them apart.
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.output.find("--screenshot needs --frames N"), std::string::npos) << bad.output;
}

}  // namespace
}  // namespace nf
