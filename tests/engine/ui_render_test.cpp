/*
 * Turns UI scenes into draw commands through the headless backend and checks the kind, corners,
 * texture source, colour, clip and order of what comes out. The usual path is to build a canvas,
 * step the harness so that layout and scaling settle, then take a frame and pick out one kind of
 * command. Corner 0 is the bottom left and corner 2 the top right, in screen pixels with y going
 * up, while sprite rectangles count y downwards from the top of the texture. Some tests also send
 * touches, because hit testing has to agree with what is drawn.
 */
#include <gtest/gtest.h>

#include "engine/render/backend.hpp"
#include "engine/render/render_system.hpp"
#include "ui_test_util.hpp"

namespace nf {
namespace {

using uitest::MakeCanvas;
using uitest::MakeUi;

// The frame's commands as the headless backend draws them.
std::vector<render::DrawCommand> Frame() {
    // Builds from the scene as it stands, without stepping it. That lets a test change a component
    // and take another frame at once.
    render::DrawList list;
    render::RenderSystem::Build(list);
    render::HeadlessBackend backend;
    backend.BeginFrame();
    backend.Draw(list);
    return backend.lastFrame();
}

// Copies the payloads of one command type in draw order and skips the others. The result holds no
// references into the frame, so it can be called on a temporary.
template <class T>
std::vector<T> OfKind(const std::vector<render::DrawCommand>& cmds) {
    std::vector<T> out;
    for (auto& c : cmds)
        if (auto* p = std::get_if<T>(&c.payload)) out.push_back(*p);
    return out;
}

TEST(UiRender, FilledImageCarriesItsFillAmountAndCorners) {
    HeadlessHarness h;
    SceneObject* canvas = MakeCanvas();
    SceneObject* bar = MakeUi("Bar", canvas, {0, 0}, {400, 40});   // x 340..740, y 940..980
    auto* img = bar->AddComponent<Image>();
    img->type = ImageType::Filled;
    img->fillMethod = ImageFillMethod::Horizontal;
    // For a horizontal fill, origin 1 means the right side, as the command's FillOrigin::Right
    // confirms below.
    img->fillOrigin = 1;
    img->SetFillAmount(0.3f);
    img->color = Color{1, 0, 0, 1};
    render::Sprite sprite;
    sprite.texture = 7;
    sprite.rect = {0, 0, 64, 16};
    img->SetSprite(sprite, "UI/bar");
    h.Step();
    auto fills = OfKind<render::FilledImage>(Frame());
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_FLOAT_EQ(fills[0].fill.amount, 0.3f);
    EXPECT_EQ(fills[0].fill.method, render::FillMethod::Horizontal);
    EXPECT_EQ(fills[0].fill.origin, render::FillOrigin::Right);
    EXPECT_EQ(fills[0].texture, 7u);
    EXPECT_EQ(fills[0].color, render::Color(1, 0, 0, 1));
    // The corners span the whole bar although only 0.3 of it is filled: the command carries the
    // full rect and the amount separately.
    EXPECT_EQ(fills[0].corners[0], glm::vec2(340, 940));
    EXPECT_EQ(fills[0].corners[2], glm::vec2(740, 980));
    // Out-of-range amounts are clamped when set.
    img->SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(img->fillAmount, 1.0f);
}

TEST(UiRender, PreserveAspectFitsTheSpriteInsideTheRect) {
    HeadlessHarness h;
    SceneObject* canvas = MakeCanvas();
    SceneObject* icon = MakeUi("Icon", canvas, {0, 0}, {400, 200});   // x 340..740, y 860..1060
    auto* img = icon->AddComponent<Image>();
    render::Sprite square;
    square.texture = 3;
    square.rect = {0, 0, 64, 64};
    img->SetSprite(square, "UI/icon");
    // A square sprite in a 400 by 200 rect is limited by the height, so it becomes 200 by 200
    // around x 540, from 440 to 640.
    img->preserveAspect = true;
    h.Step();
    auto quads = OfKind<render::TexturedQuad>(Frame());
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].corners[0], glm::vec2(440, 860));
    EXPECT_EQ(quads[0].corners[2], glm::vec2(640, 1060));
    EXPECT_EQ(quads[0].source, square.rect);
    img->preserveAspect = false;
    quads = OfKind<render::TexturedQuad>(Frame());
    // Without the aspect rule the quad starts at the rect's own left edge again.
    EXPECT_EQ(quads[0].corners[0], glm::vec2(340, 860));
}

TEST(UiRender, SlicedImageKeepsItsCornersAndStretchesTheMiddle) {
    HeadlessHarness h;
    SceneObject* canvas = MakeCanvas();
    SceneObject* panel = MakeUi("Panel", canvas, {0, 0}, {400, 200});   // x 340..740, y 860..1060
    auto* img = panel->AddComponent<Image>();
    render::Sprite sprite;
    sprite.texture = 4;
    sprite.rect = {10, 20, 60, 60};   // top-left (10, 20) in the texture
    img->SetSprite(sprite, "UI/panel");
    img->type = ImageType::Sliced;
    img->spriteBorder = {10, 20, 10, 20};   // left, bottom, right, top
    h.Step();
    auto quads = OfKind<render::TexturedQuad>(Frame());
    // Three columns by three rows, listed from the bottom row up and from left to right, so index
    // 4 is the centre.
    ASSERT_EQ(quads.size(), 9u);
    // First piece: bottom-left corner, from the bottom-left of the sprite rect.
    EXPECT_EQ(quads[0].corners[0], glm::vec2(340, 860));
    EXPECT_EQ(quads[0].corners[2], glm::vec2(350, 880));
    // The sprite covers y 20 to 80 in the texture and its bottom border is 20 high, so the bottom
    // piece starts at y 60.
    EXPECT_EQ(quads[0].source, (render::Rect{10, 60, 10, 20}));
    // Centre piece stretches; last piece is the top-right corner at the sprite's top-right.
    EXPECT_EQ(quads[4].corners[0], glm::vec2(350, 880));
    // The right border of 10 and the top border of 20 are taken off the panel's corner at (740,
    // 1060).
    EXPECT_EQ(quads[4].corners[2], glm::vec2(730, 1040));
    // The source loses the borders on all sides: x from 10 + 10, y from 20 + 20, leaving 60 - 20
    // wide and 60 - 40 high.
    EXPECT_EQ(quads[4].source, (render::Rect{20, 40, 40, 20}));
    EXPECT_EQ(quads[8].corners[2], glm::vec2(740, 1060));
    EXPECT_EQ(quads[8].source, (render::Rect{60, 20, 10, 20}));
    // A rect smaller than the borders shrinks the corners instead of overlapping them.
    panel->rectTransform()->sizeDelta = {400, 20};
    quads = OfKind<render::TexturedQuad>(Frame());
    ASSERT_EQ(quads.size(), 9u - 3u) << "the middle row has no height left";
    EXPECT_EQ(quads[0].corners[2].y - quads[0].corners[0].y, 10.0f);
}

TEST(UiRender, RichTextStaysRawInTheComponentAndTheDrawCommand) {
    HeadlessHarness h;
    SceneObject* canvas = MakeCanvas();
    SceneObject* label = MakeUi("Label", canvas, {0, 0}, {600, 100});
    auto* t = label->AddComponent<Text>();
    t->text = "<color=#FF0000>Perfect</color> x3";
    t->fontSize = 32;
    h.Step();
    // Reads the field by name through the harness, and it must hold the tags just as they were
    // set.
    EXPECT_EQ(h.FieldText("Canvas/Label", "Text", "text"), "<color=#FF0000>Perfect</color> x3");
    // Only this view of the text drops the tags.
    EXPECT_EQ(t->visibleText(), "Perfect x3");
    auto runs = OfKind<render::TextRun>(Frame());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, t->text);
    EXPECT_TRUE(runs[0].style.richText);
    EXPECT_EQ(runs[0].style.size, 32);
    // The renderer's layout turns the tag into a coloured piece.
    render::FixedAdvanceMeasurer m;
    // Tags are interpreted at this stage, from the text, rect and style that the command carries.
    auto layout = render::LayoutText(m, runs[0].text, runs[0].rect, runs[0].style);
    ASSERT_FALSE(layout.pieces.empty());
    EXPECT_EQ(layout.pieces[0].text, "Perfect");
    EXPECT_EQ(layout.pieces[0].color, render::Color(1, 0, 0, 1));
}

TEST(UiRender, GroupAlphaMasksAndOrder) {
    HeadlessHarness h;
    // Created before the main canvas on purpose: creation order alone would draw it first, so the
    // sorting order has to decide.
    SceneObject* top = MakeCanvas("Top", 3);
    SceneObject* canvas = MakeCanvas("Main", 0);
    SceneObject* panel = MakeUi("Panel", canvas, {0, 0}, {200, 200});   // x 440..640, y 860..1060
    panel->AddComponent<CanvasGroup>()->alpha = 0.5f;
    panel->AddComponent<RectMask2D>();
    panel->AddComponent<Image>();
    // Larger than the panel on all sides, so that the mask has something to cut.
    SceneObject* inner = MakeUi("Inner", panel, {0, 0}, {400, 400});
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    inner->AddComponent<Image>()->color = Color{1, 1, 1, 0.8f};
    MakeUi("Overlay", top, {0, 0}, {10, 10})->AddComponent<Image>();
    SceneObject* hidden = MakeUi("Hidden", canvas, {0, 0}, {10, 10});
    hidden->AddComponent<Image>();
    hidden->SetActive(false);
    h.Step();
    auto cmds = Frame();
    // Panel, Inner and Overlay. The inactive image gives no command.
    ASSERT_EQ(cmds.size(), 3u);
    // std::get throws if a command holds another payload, so this also checks the kind.
    auto quad = [&](size_t i) { return std::get<render::TexturedQuad>(cmds[i].payload); };
    // Main (order 0) first in hierarchy order, then Top (order 3).
    EXPECT_FLOAT_EQ(quad(0).color.a, 0.5f);
    EXPECT_FALSE(cmds[0].clip.has_value()) << "a mask clips its children, not itself";
    // Group alphas multiply down the hierarchy and then with the image's own alpha: 0.5 * 0.5 *
    // 0.8 = 0.2.
    EXPECT_NEAR(quad(1).color.a, 0.5f * 0.5f * 0.8f, 1e-6);
    ASSERT_TRUE(cmds[1].clip.has_value());
    // The clip is the panel's rect, not Inner's, which runs from 340 to 740 in x.
    EXPECT_EQ(*cmds[1].clip, (render::Rect{440, 860, 200, 200}));
    EXPECT_EQ(quad(2).corners[0], glm::vec2(535, 955));
    EXPECT_GT(cmds[2].key.layer, cmds[1].key.layer);
    // A masked-out graphic does not take touches outside the mask either.
    EXPECT_EQ(EventSystem::RaycastUi({700, 960}), nullptr);
    // Inside the mask both images cover the point, and the one drawn later, Inner, takes the
    // touch.
    EXPECT_EQ(EventSystem::RaycastUi({600, 960}), inner);
}

// Each case gives a screen size and the badge expected on it in real pixels, so one set of canvas
// units is checked at several scales.
TEST(UiRender, CanvasScalerScalesFromTheReferenceResolution) {
    struct Case {
        int w, h;
        float scale;
        Rect badge;   // top-right badge in screen pixels
        int fontSize;
    };
    // Badge: anchored top-right, 200x100 canvas units, 20 units in from both edges.
    const Case cases[] = {
        {1080, 1920, 1.0f, {1080 - 220, 1920 - 120, 200, 100}, 40},
        {540, 960, 0.5f, {540 - 110, 960 - 60, 100, 50}, 20},
        {1080, 2340, 1.0f, {1080 - 220, 2340 - 120, 200, 100}, 40},   // taller phone, width matched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // A fresh harness for every case, so that no scene or screen size carries over.
        HeadlessHarness h(1, c.w, c.h);
        SceneObject* canvas = MakeCanvas();
        auto* scaler = canvas->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1080, 1920};
        // Match 0 scales by width alone. On the 2340 high screen that gives 1080 / 1080 = 1, and
        // the extra height does not enlarge anything.
        scaler->matchWidthOrHeight = 0;
        SceneObject* badge = SceneObject::CreateUI("Badge", canvas);
        auto* rt = badge->rectTransform();
        // Anchors and pivot all sit in the top-right corner, so the position is the gap from that
        // corner to the badge's own.
        rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
        rt->anchoredPosition = {-20, -20};
        rt->sizeDelta = {200, 100};
        badge->AddComponent<Image>();
        auto* label = badge->AddComponent<Text>();
        label->text = "1";
        label->fontSize = 40;
        h.Step();
        EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), c.scale);
        Rect r = rt->worldRect();
        // At scale 0.5 the badge is 100 wide and ends 10 from the right edge, so it starts at 540
        // - 110 = 430.
        EXPECT_NEAR(r.x, c.badge.x, 1e-3);
        EXPECT_NEAR(r.y, c.badge.y, 1e-3);
        EXPECT_NEAR(r.width, c.badge.width, 1e-3);
        EXPECT_NEAR(r.height, c.badge.height, 1e-3);
        auto runs = OfKind<render::TextRun>(Frame());
        ASSERT_EQ(runs.size(), 1u);
        // The run carries the font size after scaling, 40 * 0.5 = 20 on the small screen.
        EXPECT_EQ(runs[0].style.size, c.fontSize);
        // Five pixels in from the badge's bottom-left corner, so the hit area must have been
        // scaled and moved with the picture.
        EXPECT_EQ(EventSystem::RaycastUi({c.badge.x + 5, c.badge.y + 5}), badge);
    }
}

TEST(UiRender, SafeAreaPanelFollowsTheScreenSafeArea) {
    HeadlessHarness h(1, 540, 960);
    // The rect starts at the bottom: y 40 plus a height of 860 ends at 900 on a 960 high screen.
    Screen::SetSafeArea({0, 40, 540, 860});   // 40 px cut at the bottom, 60 at the top
    SceneObject* canvas = MakeCanvas();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // The screen is half the reference in both directions, so the scale is 0.5 whichever side is
    // matched.
    scaler->referenceResolution = {1080, 1920};
    SceneObject* safe = SceneObject::CreateUI("Safe", canvas);
    safe->AddComponent<SafeArea>();
    SceneObject* header = SceneObject::CreateUI("Header", safe);
    auto* rt = header->rectTransform();
    // Anchored along the parent's top edge. With a width delta of 0 the header is as wide as the
    // safe panel.
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, 100};   // 100 canvas units = 50 px
    h.Step();
    Rect s = safe->rectTransform()->worldRect();
    EXPECT_NEAR(s.y, 40, 1e-3);
    EXPECT_NEAR(s.height, 860, 1e-3);
    Rect r = rt->worldRect();
    EXPECT_NEAR(r.y + r.height, 900, 1e-3) << "the header sits under the top cut-out";
    EXPECT_NEAR(r.height, 50, 1e-3);
    // A new safe area is taken up in the next frame.
    Screen::SetSafeArea({0, 0, 540, 960});
    h.Step();
    // With nothing cut off, the header's top edge reaches the top of the screen.
    EXPECT_NEAR(rt->worldRect().y + rt->worldRect().height, 960, 1e-3);
}

// Takes the route from scene JSON through loading, layout and drawing to a click, so a field that
// is read wrongly shows up in the commands. One object has a bad enum name on purpose, and loading
// must carry on past it.
TEST(UiRender, SceneFileDeclaresACanvasWithImageTextAndButton) {
    HeadlessHarness h(1, 540, 960);
    const char* scene = R"({"objects": [
      {"name": "Canvas", "ui": true,
       "components": [{"type": "Canvas", "sortingOrder": 2},
                      {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1080, 1920]}],
       "children": [
         {"name": "Health", "ui": true, "transform": {"anchoredPosition": [0, 600], "sizeDelta": [800, 60]},
          "components": [{"type": "Image", "color": "#30FF60", "imageType": "Filled", "fillMethod": "Horizontal",
                          "fillAmount": 0.75}]},
         {"name": "Title", "ui": true, "transform": {"sizeDelta": [800, 120]},
          "components": [{"type": "Text", "text": "<color=#FFD000>Week 1</color>", "fontSize": 64,
                          "alignment": "MiddleCenter", "resizeTextForBestFit": true}]},
         {"name": "Play", "ui": true, "transform": {"anchoredPosition": [0, -400], "sizeDelta": [400, 160]},
          "components": [{"type": "Image", "sprite": "UI/button"}, {"type": "Button"}]},
         {"name": "Bad", "ui": true, "components": [{"type": "Text", "alignment": "Sideways"}]}]}]})";
    // Stands in for real sprite loading. It is shared state, set before the scene loads and
    // cleared further down so that later tests do not inherit it.
    UiAssets::SetSpriteResolver([](const std::string& path) -> std::optional<render::Sprite> {
        if (path != "UI/button") return std::nullopt;
        render::Sprite s;
        s.texture = 9;
        s.rect = {0, 0, 40, 16};
        return s;
    });
    h.LoadSceneJson(nlohmann::json::parse(scene));
    EXPECT_TRUE(h.log.contains("Sideways")) << "an unknown enum name is reported";
    EXPECT_EQ(h.FieldText("Canvas/Health", "Image", "imageType"), "Filled");
    EXPECT_EQ(h.FieldText("Canvas/Bad", "Text", "alignment"), "UpperLeft") << "kept at its default";
    int clicks = 0;
    // The listener holds a reference to the local counter, so the counter has to outlive the tap
    // below.
    h.Find("Canvas/Play")->GetComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
    h.Step();
    auto cmds = Frame();
    auto fills = OfKind<render::FilledImage>(cmds);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_FLOAT_EQ(fills[0].fill.amount, 0.75f);
    // At scale 0.5 the bar is 400 by 30 and centred 300 above the middle of the screen, at (270,
    // 780). Its bottom-left corner is therefore (70, 765).
    EXPECT_EQ(fills[0].corners[0], glm::vec2(270 - 200, 480 + 300 - 15));
    auto runs = OfKind<render::TextRun>(cmds);
    // The object named Bad has no text set and adds no run.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].style.align, render::TextAlign::MiddleCenter);
    // Font size 64 from the file, halved by the canvas scale.
    EXPECT_EQ(runs[0].style.size, 32);
    EXPECT_TRUE(runs[0].style.bestFit);
    // The canvas's sorting order of 2 from the file is added to the base layer of the UI.
    EXPECT_EQ(cmds[0].key.layer, Ui::kLayerBase + 2);
    auto quads = OfKind<render::TexturedQuad>(cmds);
    // The health bar is a FilledImage command, so the button's image is the one textured quad.
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, 9u) << "the sprite path goes through the resolver";
    UiAssets::SetSpriteResolver(nullptr);
    // Play lies 400 units below the centre, which is 200 pixels at this scale, so the tap hits its
    // middle.
    uitest::Tap(h, {270, 480 - 200});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace nf
