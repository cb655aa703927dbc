// The showcase scene through the SDL app: what a screenshot shows of the world and the UI,
// the same game state headless and windowed, and a synthesised mouse click on its button.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sys/wait.h>

#include "engine/audio/audio_components.hpp"
#include "engine/core/harness.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/render/active_backend.hpp"
#include "engine/sdl/sdl_app.hpp"
#include "engine/sdl/sdl_codec_install.hpp"
#include "engine/sdl/sdl_image_codec.hpp"
#include "engine/store/files.hpp"
#include "engine/ui/ui.hpp"
#include "platform/app_state.hpp"
#include "platform/placeholder_advert.hpp"
#include "platform/setup.hpp"
#include "engine/sdl_test_support.hpp"
#include "support/test_dirs.hpp"

namespace nf {
namespace {

namespace fs = std::filesystem;
using render::Image;

fs::path TempDir(const std::string& name) { return test::FreshBuildTmpDir("showcase_" + name); }

using test::AtGame;
using test::Near;
constexpr int kNear = 14;   // per channel, for the scene's flat colours

// Any pixel of the box (game pixels, from the bottom-left) close to the colour.
bool BoxHas(const Image& img, int x0, int y0, int x1, int y1, int r, int g, int b) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (Near(AtGame(img, x, y), r, g, b, 24)) return true;
    return false;
}

// The scene's set pieces at 540x960 (the canvas scaler halves its 1080x1920 units).
void ExpectShowcasePixels(const Image& img) {
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);
    // World sprites by sorting order: green (1) over red (0), blue (2) over green.
    EXPECT_TRUE(Near(AtGame(img, 190, 730), 0xF0, 0x32, 0x28, kNear)) << "red alone";
    EXPECT_TRUE(Near(AtGame(img, 245, 680), 0x14, 0xC8, 0x50, kNear)) << "green over red";
    EXPECT_TRUE(Near(AtGame(img, 295, 640), 0x1E, 0x50, 0xFF, kNear)) << "blue over green";
    // Rich text "<color=#FF3B30>Red</color> <color=#34E05A>green</color>" centred at (145, 205):
    // the red word left of the centre, the green one right of it, no green on the left.
    EXPECT_TRUE(BoxHas(img, 20, 190, 140, 220, 0xFF, 0x3B, 0x30)) << "the red run";
    EXPECT_TRUE(BoxHas(img, 150, 190, 275, 220, 0x34, 0xE0, 0x5A)) << "the green run";
    EXPECT_FALSE(BoxHas(img, 20, 190, 110, 220, 0x34, 0xE0, 0x5A)) << "green only where its run is";
    // The filled image: 200 px wide from x 300, filled a quarter from the left.
    EXPECT_TRUE(Near(AtGame(img, 310, 205), 0xFF, 0xD2, 0x3F, kNear)) << "filled part";
    EXPECT_TRUE(Near(AtGame(img, 345, 205), 0xFF, 0xD2, 0x3F, kNear)) << "filled part, near its end";
    EXPECT_TRUE(Near(AtGame(img, 356, 205), 0x2B, 0x2B, 0x3C, kNear)) << "empty part, just past the fill";
    EXPECT_TRUE(Near(AtGame(img, 490, 205), 0x2B, 0x2B, 0x3C, kNear)) << "empty part";
}

// What a test can see of the game's state, by object path: world objects and UI texts,
// fills and values.
std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> out;
    std::function<void(SceneObject*)> visit = [&](SceneObject* o) {
        glm::vec3 p = o->transform()->position();
        char buf[256];
        std::snprintf(buf, sizeof buf, "%d pos %.9g %.9g %.9g", o->activeInHierarchy() ? 1 : 0, p.x, p.y, p.z);
        std::string s = buf;
        if (auto* t = o->GetComponent<WorldText>()) s += " world text " + t->text;
        if (auto* t = o->GetComponent<Text>()) s += " text " + t->text + " colour " + t->color.ToHex();
        if (auto* i = o->GetComponent<nf::Image>()) s += " image " + i->color.ToHex() + " fill " + std::to_string(i->fillAmount);
        if (auto* r = o->GetComponent<SpriteRenderer>()) s += " sprite " + r->color.ToHex() + (r->sprite ? r->sprite->name : "");
        if (auto* sl = o->GetComponent<Slider>()) s += " slider " + std::to_string(sl->value());
        out[o->path()] = s;
        for (const auto& c : o->children()) visit(c.get());
    };
    for (SceneObject* r : detail::SceneRoots()) visit(r);
    return out;
}

class ShowcaseSdl : public test::SdlAppFixture {
protected:
    void Click(int x, int y) {   // window pixels, from the top-left
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(app->window().sdlWindow());
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
        SDL_Event d{};
        d.type = SDL_MOUSEBUTTONDOWN;
        d.button.windowID = e.motion.windowID;
        d.button.button = SDL_BUTTON_LEFT;
        d.button.state = SDL_PRESSED;
        d.button.clicks = 1;
        d.button.x = x;
        d.button.y = y;
        SDL_PushEvent(&d);
        app->Frame(1.0f / 60);
        SDL_Event u = d;
        u.type = SDL_MOUSEBUTTONUP;
        u.button.state = SDL_RELEASED;
        SDL_PushEvent(&u);
        app->Frame(1.0f / 60);
    }
};

TEST_F(ShowcaseSdl, ScreenshotShowsSortingRichTextColoursAndTheFill) {
    fs::path shot = TempDir("shot") / "showcase.png";
    ASSERT_NO_FATAL_FAILURE(test::RunShowcase(*app, 30, shot));
    std::optional<Image> img;
    ASSERT_NO_FATAL_FAILURE(test::ReadScreenshot(shot, img));
    ExpectShowcasePixels(*img);
    // The UI reached the screen through the frame's draw list.
    bool uiText = false;
    for (const auto& c : app->lastDrawList().commands())
        if (auto* t = std::get_if<render::TextRun>(&c.payload)) uiText = uiText || t->text.find("<color=#34E05A>") != std::string::npos;
    EXPECT_TRUE(uiText);
}

TEST_F(ShowcaseSdl, HeadlessAndWindowedEndInTheSameStateUiIncluded) {
    ASSERT_NO_FATAL_FAILURE(test::RunShowcase(*app, 600));
    std::map<std::string, std::string> windowed = Snapshot();
    app.reset();

    std::map<std::string, std::string> headless;
    {
        HeadlessHarness h(1, 540, 960);
        ASSERT_TRUE(h.LoadScene("Showcase"));
        h.Step(600, 1.0f / 60);
        headless = Snapshot();
    }
    ASSERT_GT(headless.size(), 30u);
    EXPECT_EQ(windowed, headless);
    EXPECT_NE(headless["Canvas/Safe/Panel/RichText"].find("<color=#FF3B30>Red</color>"), std::string::npos);
    EXPECT_NE(headless["Canvas/Safe/Panel/Fill"].find("fill 0.25"), std::string::npos);
}

TEST_F(ShowcaseSdl, AMouseClickOnTheButtonPlaysTheSound) {
    ASSERT_TRUE(app->LoadScene("Showcase"));
    app->Frame(1.0f / 60);
    auto* sound = SceneObject::Find("Sound")->GetComponent<AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->isPlaying());
    Click(300, 500);   // away from the button: nothing
    EXPECT_FALSE(sound->isPlaying());
    // "Play sound" is centred at canvas (150, 290): game (75, 145) from the bottom-left.
    Click(75, 960 - 145);
    EXPECT_TRUE(sound->isPlaying());
}

TEST_F(ShowcaseSdl, TheAdvertButtonShowsThePlaceholderOverEverythingUntilSkipped) {
    ads::RegisterPlaceholderAdvert();
    ASSERT_TRUE(app->LoadScene("Showcase"));
    app->Frame(1.0f / 60);
    // "Watch advert" at canvas (430, 290): game (215, 145).
    Click(215, 960 - 145);
    for (int i = 0; i < 5; ++i) app->Frame(1.0f / 60);
    ASSERT_NE(SceneObject::Find("PlaceholderAdvert"), nullptr);
    fs::path shot = TempDir("advert") / "advert.png";
    ASSERT_TRUE(app->window().SaveScreenshot(shot.string()));
    std::optional<Image> img;
    ASSERT_NO_FATAL_FAILURE(test::ReadScreenshot(shot, img));
    // The card (0.16, 0.42, 0.86) covers the middle; the dim backdrop covers the sprites.
    EXPECT_TRUE(Near(AtGame(*img, 270, 400), 41, 107, 219, kNear));
    EXPECT_FALSE(Near(AtGame(*img, 190, 730), 0xF0, 0x32, 0x28, kNear)) << "the red square is behind the backdrop";
    // "Skip" at the top right: canvas (-150, -110) from the corner, game (465, 905).
    Click(465, 960 - 905);
    app->Frame(1.0f / 60);
    EXPECT_EQ(SceneObject::Find("PlaceholderAdvert"), nullptr);
}

class PauseRecorder : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "ShowcasePauseRecorder";
    std::vector<std::string> seen;
    static void VisitFields(FieldVisitor&, PauseRecorder&) {}

protected:
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
};

TEST_F(ShowcaseSdl, FocusMinimiseAndCloseReachTheGameOnceThroughTheNotifier) {
    ComponentRegistry::Register<PauseRecorder>();
    platform::Install();
    platform::AppStateNotifier::Main().ResetForTests();
    // As the game's executable wires it.
    app->onPauseChanged = [](bool paused) {
        if (paused) platform::AppStateNotifier::Main().NotifyPause();
        else platform::AppStateNotifier::Main().NotifyResume();
    };
    app->onQuit = [] { platform::AppStateNotifier::Main().NotifyQuit(); };
    ASSERT_TRUE(app->LoadScene("Showcase"));
    auto* rec = SceneObject::Create("Recorder")->AddComponent<PauseRecorder>();
    Handle<PauseRecorder> h(rec);
    auto window = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(app->window().sdlWindow());
        e.window.event = what;
        SDL_PushEvent(&e);
        app->Frame(1.0f / 60);
    };
    window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(app->engine().paused());
    EXPECT_EQ(platform::AppStateNotifier::Main().Current(), platform::AppState::Background);
    window(SDL_WINDOWEVENT_FOCUS_GAINED);
    window(SDL_WINDOWEVENT_MINIMIZED);
    window(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(app->engine().paused());
    ASSERT_TRUE(h);
    window(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(app->quitting());
    ASSERT_TRUE(h);
    EXPECT_EQ(h->seen, (std::vector<std::string>{"pause", "resume", "pause", "resume", "quit"}));
    platform::Uninstall();
    platform::AppStateNotifier::Main().ResetForTests();
}

// --- the executable under Xvfb -----------------------------------------------------------------

TEST(ShowcaseXvfb, ScreenshotOfTheShowcaseScene) {
    if (!fs::exists(test::NotefallExe())) GTEST_SKIP() << "notefall is not built";
    if (test::RunCommand("command -v xvfb-run").code != 0) GTEST_SKIP() << "xvfb-run is not installed";
    fs::path shot = TempDir("xvfb") / "frame.png";
    test::CommandResult r = test::RunNotefallUnderXvfb(" --scene Showcase --software --no-audio --frames 30", shot);
    if (test::XvfbDidNotStart(r)) GTEST_SKIP() << "Xvfb did not start: " << r.output;
    ASSERT_EQ(r.code, 0) << r.output;
    InstallSdlImageCodec();
    std::optional<Image> img;
    ASSERT_NO_FATAL_FAILURE(test::ReadScreenshot(shot, img, r.output));
    ExpectShowcasePixels(*img);
}

}  // namespace
}  // namespace nf
