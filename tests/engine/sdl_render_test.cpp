/*
 * Tests the SDL image codec, the window with its renderer, and the error for a missing display.
 * The codec tests need no display and work on bytes in memory. The window tests share a fixture
 * that opens a hidden window with the software renderer, or skips when it cannot. They fill a
 * DrawList, call BeginFrame and Draw, and then sample pixels read back from the renderer or from a
 * saved screenshot. Sample points are given in game coordinates and lie away from edges, because
 * blending there is not exact.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/log.hpp"
#include "engine/sdl/sdl_image_codec.hpp"
#include "engine/sdl/sdl_window.hpp"
#include "engine/store/files.hpp"
#include "sdl_test_support.hpp"
#include "support/test_dirs.hpp"

namespace nf {
namespace {

namespace fs = std::filesystem;
using render::Image;

fs::path TempDir(const std::string& name) { return test::FreshBuildTmpDir("sdl_render_" + name); }

using test::AtGame;
using test::Near;
constexpr int kNear = 40;   // per channel: wide enough for the software renderer's edges and blending

// --- no display needed -------------------------------------------------------------------------

TEST(SdlImageCodec, PngRoundTripKeepsPixels) {
    Image img = Image::Filled(5, 3, {10, 20, 30, 255});
    // Pixel 4 of row 0 starts at byte 16, so these lines set its red and its alpha.
    img.rgba[4 * 4 + 0] = 250;  // pixel (4, 0) red-ish, half transparent
    img.rgba[4 * 4 + 3] = 128;
    std::vector<std::uint8_t> png = EncodePng(img);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    auto back = DecodeImage(png);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 5);
    EXPECT_EQ(back->height, 3);
    // PNG loses nothing, so the bytes must match exactly, including the colour of the
    // half-transparent pixel.
    EXPECT_EQ(back->rgba, img.rgba);
}

TEST(SdlImageCodec, SvgIsRasterised) {
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
        "<rect x='0' y='0' width='10' height='10' fill='#ff0000'/></svg>";
    auto img = DecodeImage(std::span(reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()));
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->width, 20);
    EXPECT_EQ(img->height, 10);
    EXPECT_TRUE(Near(img->At(2, 5), 255, 0, 0, 10));
    // The rectangle covers just the left 10 of 20 columns, and the rest must stay transparent
    // rather than get a background.
    EXPECT_EQ(img->At(15, 5).a, 0);
}

TEST(SdlImageCodec, CorruptOrMissingImageGivesThePlaceholder) {
    LogCapture log;
    // Three ways to fail: no bytes at all, a valid signature with a cut-off header, and data that
    // is no image format.
    const std::vector<std::uint8_t> cases[] = {
        {},
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 1, 2, 3},  // truncated PNG
        {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'},
    };
    for (const auto& bytes : cases) {
        Image img = DecodeImageOrPlaceholder(bytes, "broken.png");
        EXPECT_EQ(img.width, 32);
        // Tolerance 0, since the placeholder is generated and not decoded. Magenta at x 0 and
        // black at x 8 show its checker pattern.
        EXPECT_TRUE(Near(img.At(0, 0), 255, 0, 255, 0));
        EXPECT_TRUE(Near(img.At(8, 0), 0, 0, 0, 0));
    }
    // One message per broken input, each with the name passed in, so a bad asset can be found from
    // the log.
    EXPECT_EQ(log.count("Image 'broken.png' could not be loaded"), 3u);
    Image missing = LoadImageFileOrPlaceholder("/nonexistent/nowhere.png");
    EXPECT_EQ(missing.width, 32);
    EXPECT_TRUE(log.contains("Image '/nonexistent/nowhere.png' could not be loaded"));
}

TEST(SdlImageCodec, HugeDeclaredSizesAreRefusedBeforeDecoding) {
    // A PNG header claiming 100000 x 100000 pixels (the rest of the file is missing).
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                     0x00, 0x01, 0x86, 0xA0, 0x00, 0x01, 0x86, 0xA0, 8, 6, 0, 0, 0};
    auto text = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    // The size is declared in a different way each time: in the PNG header, where 0x000186A0 is
    // 100000, as a plain SVG width, in inches, and by a view box alone.
    const std::vector<std::uint8_t> cases[] = {
        png,
        text("<svg xmlns='http://www.w3.org/2000/svg' width='100000' height='10'><rect width='5' height='5'/></svg>"),
        text("<svg xmlns='http://www.w3.org/2000/svg' width=\"100in\" height=\"1in\"></svg>"),
        text("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 20000 20000'></svg>"),
    };
    for (const auto& bytes : cases) {
        // Fresh for each input, so that a message left by an earlier one cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(DecodeImage(bytes, &error).has_value());
        // The text matters as much as the failure: the cut-off PNG would fail to decode anyway,
        // and just this message shows that its size was the reason.
        EXPECT_NE(error.find("exceeds the limit"), std::string::npos) << error;
    }
    // An ordinary SVG with units and a view box still loads.
    auto ok = DecodeImage(text("<svg xmlns='http://www.w3.org/2000/svg' width='16px' height='8px' viewBox='0 0 16 8'>"
                               "<rect width='16' height='8' fill='#00ff00'/></svg>"));
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->width, 16);
}

// --- a real renderer: Xvfb, or SDL's dummy video driver with the software renderer ----------

class SdlWindowFixture : public ::testing::Test {
protected:
    // Passing 0 as the last argument of setenv keeps a driver already chosen in the environment. A
    // skip in here returns at once and the test body does not run, but TearDown still does.
    void SetUp() override {
        // Without a display, SDL's dummy driver still gives a window surface to draw into.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
        WindowOptions o;
        o.hidden = true;
        o.vsync = false;
        o.targetFrameRate = 0;
        // Asks for the software renderer so that the pixels depend less on the machine's graphics
        // driver.
        o.softwareRenderer = true;
        std::string error;
        window = SdlWindow::Create(o, &error);
        if (!window) GTEST_SKIP() << "no window: " << error;
    }
    void TearDown() override {
        // The window goes first, because its SDL objects must be destroyed while the video
        // subsystem is still running. Resetting an empty pointer after a skip does nothing.
        window.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    std::unique_ptr<SdlWindow> window;
};

TEST_F(SdlWindowFixture, DrawsSortedSpritesRichTextAndFillThenScreenshots) {
    SdlRenderer& r = window->renderer();
    render::TextureId white = r.CreateTexture(Image::Filled(100, 100, {255, 255, 255, 255}));
    render::Sprite s;
    s.texture = white;
    s.rect = {0, 0, 100, 100};
    s.pivot = {0, 0};

    render::DrawList list;
    // Added blue first, but red has the lower order: blue must end up on top.
    list.AddSprite(s, {150, 650}, 1.0f, {0, 0, 1, 1}, {0, 2});
    // With the pivot at the corner, red covers x 100 to 200 and y 600 to 700, and blue x 150 to
    // 250 and y 650 to 750. Point (180, 680) is in both.
    list.AddSprite(s, {100, 600}, 1.0f, {1, 0, 0, 1}, {0, 1});
    render::TextRun label;
    label.text = "<color=#FF0000>WWWW</color><color=#00FF00>WWWW</color>";
    label.rect = {20, 400, 500, 100};
    label.style.size = 48;
    label.style.align = render::TextAlign::MiddleCenter;
    label.style.wrap = false;
    list.Add(label, {0, 5});
    render::FilledImage bar;
    bar.texture = white;
    // The bar runs from x 100 to 300, so a fill of 0.5 from the left stops at 200. The samples at
    // 150 and 250 lie on either side.
    bar.corners = render::QuadFromRect({100, 100, 200, 50});
    bar.color = {1, 1, 0, 1};
    bar.fill = {render::FillMethod::Horizontal, render::FillOrigin::Left, 0.5f};
    list.Add(bar);
    render::FilledImage dial = bar;  // clockwise from the bottom, half way: the left half
    dial.corners = render::QuadFromRect({350, 100, 100, 100});
    dial.fill = {render::FillMethod::Radial360, render::FillOrigin::Bottom, 0.5f, true};
    list.Add(dial);

    r.BeginFrame({0, 0, 0, 1});
    r.Draw(list);
    window->Present();

    fs::path dir = TempDir("scene");
    fs::path shot = dir / "shot.png";
    // Goes through a saved file, so this covers the PNG writing and the orientation of the image
    // as well as the drawing.
    ASSERT_TRUE(window->SaveScreenshot(shot.string()));
    std::optional<Image> img;
    ASSERT_NO_FATAL_FAILURE(test::ReadScreenshot(shot, img));
    ASSERT_EQ(img->width, 540);
    ASSERT_EQ(img->height, 960);

    EXPECT_TRUE(Near(AtGame(*img, 120, 620), 255, 0, 0, kNear)) << "red only";
    EXPECT_TRUE(Near(AtGame(*img, 180, 680), 0, 0, 255, kNear)) << "overlap: blue on top";
    EXPECT_TRUE(Near(AtGame(*img, 240, 740), 0, 0, 255, kNear)) << "blue only";
    EXPECT_TRUE(Near(AtGame(*img, 50, 50), 0, 0, 0, kNear)) << "background";
    EXPECT_TRUE(Near(AtGame(*img, 150, 125), 255, 255, 0, kNear)) << "filled half";
    EXPECT_TRUE(Near(AtGame(*img, 250, 125), 0, 0, 0, kNear)) << "unfilled half";
    EXPECT_TRUE(Near(AtGame(*img, 370, 180), 255, 255, 0, kNear)) << "radial: left half filled";
    EXPECT_TRUE(Near(AtGame(*img, 430, 180), 0, 0, 0, kNear)) << "radial: right half empty";

    // The label: red glyph pixels left of the centre, green ones right of it, none swapped.
    int redLeft = 0, greenRight = 0, wrong = 0;
    for (int y = 400; y < 500; ++y) {
        for (int x = 20; x < 520; ++x) {
            Image::Pixel p = AtGame(*img, x, y);
            // Just strongly coloured pixels count, so the dark blended edges of the glyphs are
            // left out.
            bool red = p.r > 180 && p.g < 80 && p.b < 80;
            bool green = p.g > 180 && p.r < 80 && p.b < 80;
            if (red && x < 270) ++redLeft;
            if (green && x >= 270) ++greenRight;
            // The label box is centred on x 270. A band of 20 px on each side is forgiven, since
            // the two words need not meet exactly at the centre.
            if ((red && x >= 290) || (green && x < 250)) ++wrong;
        }
    }
    // Without these minimums, a label that was not drawn at all would pass with no wrong pixels.
    EXPECT_GT(redLeft, 100);
    EXPECT_GT(greenRight, 100);
    EXPECT_EQ(wrong, 0);
}

TEST_F(SdlWindowFixture, ClipRectLimitsDrawing) {
    SdlRenderer& r = window->renderer();
    render::DrawList list;
    list.Add(render::SolidRect{{0, 0, 540, 960}, {0, 1, 0, 1}}, {}, render::Rect{0, 0, 270, 960});
    // A clip of nothing (an empty scroll view) hides everything rather than nothing.
    list.Add(render::SolidRect{{0, 0, 540, 960}, {1, 0, 0, 1}}, {0, 1}, render::Rect{100, 100, 0, 50});
    r.BeginFrame();
    r.Draw(list);
    auto img = r.ReadPixels();
    ASSERT_TRUE(img.has_value());
    // Both rectangles cover this point and the red one has the higher order, so green here shows
    // that the empty clip hid the red one.
    EXPECT_TRUE(Near(AtGame(*img, 100, 500), 0, 255, 0, kNear));
    // Black is the cleared background: the green rectangle must stop at x 270, where its clip
    // ends.
    EXPECT_TRUE(Near(AtGame(*img, 400, 500), 0, 0, 0, kNear));
}

TEST_F(SdlWindowFixture, CorruptTextureAndMissingFontDoNotCrash) {
    LogCapture log;
    SdlRenderer& r = window->renderer();
    const std::uint8_t junk[] = {1, 2, 3, 4, 5};
    render::TextureId tex = r.LoadTexture(junk, "junk.png");
    // Junk bytes still give a usable texture id, backed by the 32 x 32 placeholder, so callers can
    // go on drawing.
    EXPECT_EQ(r.TextureSize(tex), glm::ivec2(32, 32));
    render::FontId font = r.LoadFont("/nonexistent/font.ttf");
    EXPECT_TRUE(log.contains("Font '/nonexistent/font.ttf' could not be loaded"));

    render::DrawList list;
    // At scale 4 the placeholder is 128 px wide and its 8 px cells become 32 px. Samples at x 4
    // and x 36, 4 px below the top edge at y 128, therefore fall into neighbouring cells.
    list.AddSprite({tex, {0, 0, 32, 32}, {0, 0}, 100}, {0, 0}, 4.0f, render::kWhite);
    render::TextRun t;
    t.text = "<color=#FF0000>hello</color>";
    t.rect = {0, 500, 540, 100};
    t.style.font = font;
    list.Add(t);
    r.BeginFrame();
    r.Draw(list);
    auto img = r.ReadPixels();
    ASSERT_TRUE(img.has_value());
    EXPECT_TRUE(Near(AtGame(*img, 4, 124), 255, 0, 255, 10)) << "placeholder is magenta/black";
    EXPECT_TRUE(Near(AtGame(*img, 36, 124), 0, 0, 0, 10));
    // Text in a broken font is still measured (fixed advance) so layout goes on.
    EXPECT_GT(r.Measure(font, 20, false, false, "hello").width, 0.0f);
    // The font was loaded, drawn with and measured, yet the log has one message. Repeating it on
    // each use would flood the log.
    EXPECT_EQ(log.count("Font '/nonexistent/font.ttf' could not be loaded"), 1u);
}

TEST_F(SdlWindowFixture, RealFontMeasuresWiderTextWider) {
    SdlRenderer& r = window->renderer();
    float narrow = r.Measure(render::kDefaultFont, 30, false, false, "iii").width;
    float wide = r.Measure(render::kDefaultFont, 30, false, false, "WWW").width;
    // With a fixed advance both strings would be equally wide, as both have three glyphs.
    EXPECT_GT(wide, narrow * 1.5f) << "the real font is in use, not the fixed advance";
    EXPECT_GT(r.LineHeight(render::kDefaultFont, 30), 25.0f);
}

}  // namespace
}  // namespace nf

namespace nf {
namespace {

TEST(SdlWindowCreate, NoDisplayGivesAClearErrorNotACrash) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    std::string error;
    auto window = SdlWindow::Create({}, &error);
    // Put back before the checks, so that later tests in the same process do not inherit the
    // unusable driver. A variable that was not set is removed again, not left empty.
    if (old) setenv("SDL_VIDEODRIVER", saved.c_str(), 1); else unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(window, nullptr);
    EXPECT_NE(error.find("Could not open a display"), std::string::npos) << error;
    // The message has to name a way out for machines without a display, not just the failure.
    EXPECT_NE(error.find("xvfb-run"), std::string::npos) << error;
}

}  // namespace
}  // namespace nf
