// The player's build's adverts in the real window (SDL dummy driver, software renderer, mouse
// events pushed into SDL's queue): a scene change's interstitial holds the placeholder card
// over the screen until it is closed, and its close opens the next scene; the stand-in's
// bottom banner is a strip across the bottom at the banner's own ratio. Read off the pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/scene.hpp"
#include "engine/sdl/sdl_app.hpp"
#include "engine/sdl/sdl_codec_install.hpp"
#include "engine/sdl_test_support.hpp"
#include "engine/ui/ui.hpp"
#include "foundation/game_constants.hpp"
#include "services/ads_manager.hpp"
#include "services/services_setup.hpp"
#include "support/test_dirs.hpp"

namespace nf::test {
namespace {

namespace fs = std::filesystem;

class AdsWindowTest : public SdlAppFixture {
protected:
    void SetUp() override {
        SdlAppFixture::SetUp();
        if (!app) return;
        InstallSdlImageCodec();
        dir_ = FreshProcessTmpDir("AdsWindowTest");
        SceneManager::RegisterScene("Menu", [] {
            SceneObject* canvas = SceneObject::CreateUI("Canvas");
            canvas->AddComponent<Canvas>();
            SceneObject* button = SceneObject::CreateUI("Play", canvas);
            button->rectTransform()->Stretch();
            button->AddComponent<nf::Image>()->color = Color{0.1f, 0.1f, 0.1f, 1.0f};
            button->AddComponent<Button>()->onClick.AddListener([] {
                AdsManager::ins().ShowAdsAndLoading(
                    false, [](bool shown) { if (!shown) SceneManager::LoadScene("Next"); },
                    [] { SceneManager::LoadScene("Next"); });
            });
        });
        SceneManager::RegisterScene("Next", [] { SceneObject::Create("NextRoot"); });
        StartServices(AdvertNetworks::PlayerBuild);
        GameConstants::TBTAVIDEO2 = 0;   // a scene change may show one as soon as the reward gap allows
        ASSERT_TRUE(app->LoadScene("Menu"));
    }

    void TearDown() override {
        SdlAppFixture::TearDown();
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame(1.0f / 60);
    }
    void Click(int x, int y) {   // window pixels from the top-left
        const Uint32 id = SDL_GetWindowID(app->window().sdlWindow());
        SDL_Event m{};
        m.type = SDL_MOUSEMOTION;
        m.motion.windowID = id;
        m.motion.x = x;
        m.motion.y = y;
        SDL_PushEvent(&m);
        SDL_Event d{};
        d.type = SDL_MOUSEBUTTONDOWN;
        d.button.windowID = id;
        d.button.button = SDL_BUTTON_LEFT;
        d.button.state = SDL_PRESSED;
        d.button.clicks = 1;
        d.button.x = x;
        d.button.y = y;
        SDL_PushEvent(&d);
        Frames(1);
        SDL_Event u = d;
        u.type = SDL_MOUSEBUTTONUP;
        u.button.state = SDL_RELEASED;
        SDL_PushEvent(&u);
        Frames(1);
    }
    render::Image Shot(const char* name) {
        const fs::path shot = dir_ / name;
        SdlApp::RunOptions run;
        run.frames = 1;
        run.fixedDt = 1.0f / 60;
        run.screenshot = shot.string();
        EXPECT_EQ(app->Run(run), 0);
        std::optional<render::Image> img;
        ReadScreenshot(shot, img, name);
        return img ? *img : render::Image{};
    }
    fs::path dir_;
};

TEST_F(AdsWindowTest, AScenesChangesInterstitialHoldsThePlaceholderCardAndItsCloseOpensTheNextScene) {
    Frames(6 * 60);   // the networks start and load; the reward gap from the start passes
    render::Image menu = Shot("menu.png");
    const int w = menu.width, h = menu.height;
    ASSERT_GT(w, 0);
    EXPECT_TRUE(Near(menu.At(w / 2, h / 2), 0x1A, 0x1A, 0x1A, 8)) << "the menu's button fills the screen";

    Click(w / 2, h / 2);
    Frames(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");   // held behind the card
    render::Image card = Shot("card.png");
    // The card's blue (0.16, 0.42, 0.86) inside its left edge, the dimmed backdrop near the bottom.
    const float s = static_cast<float>(w) / 1080.0f;
    auto atRef = [&](const render::Image& img, float x, float yFromBottom) {
        return img.At(static_cast<int>(x * s), static_cast<int>((1920.0f - yFromBottom) * s));
    };
    EXPECT_TRUE(Near(atRef(card, 160, 1040), 41, 107, 219, 12));
    EXPECT_TRUE(Near(card.At(w / 20, h - h / 40), 13, 13, 26, 14));

    Frames(6 * 60);   // the countdown runs out; Close replaces Skip at the top right
    Click(static_cast<int>((1080 - 150) * s), static_cast<int>(110 * s));
    Frames(6);
    EXPECT_EQ(SceneManager::activeSceneName(), "Next");
}

TEST_F(AdsWindowTest, TheBottomBannerIsAStripAtTheBannersRatio) {
    Frames(30);   // the networks start; the banner loads and is shown once they are up
    ASSERT_TRUE(AdsManager::ins().bannerView);
    AdsManager::ins().showBannerView(false);
    Frames(2);
    render::Image img = Shot("banner.png");
    const int w = img.width, h = img.height;
    const int strip = static_cast<int>(static_cast<float>(w) * 168.0f / 1080.0f);   // the stand-in's 1080 x 168
    EXPECT_TRUE(Near(img.At(w / 2, h - 2), 237, 237, 237, 10)) << "the strip at the bottom edge";
    EXPECT_TRUE(Near(img.At(w / 2, h - strip + 3), 237, 237, 237, 10)) << "the strip's top";
    EXPECT_FALSE(Near(img.At(w / 2, h - strip - 4), 237, 237, 237, 10)) << "the UI above the strip";

    AdsManager::ins().hideBannerView(true);
    Frames(2);
    render::Image hidden = Shot("hidden.png");
    EXPECT_FALSE(Near(hidden.At(w / 2, h - 2), 237, 237, 237, 10)) << "no strip once hidden";
}

}  // namespace
}  // namespace nf::test
