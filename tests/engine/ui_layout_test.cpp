/*
 * Builds small canvases in a headless harness, runs the layout pass by a frame step or by calling
 * it directly, and compares the resulting rectangles with numbers worked out by hand. World
 * coordinates have y going up, and a centred object sits around (540, 960), which is where the
 * edge values in the tests come from. The later tests cover a size fitter that works together with
 * a group on one object, and groups nested inside each other.
 */
#include <gtest/gtest.h>

#include "ui_test_util.hpp"

namespace nf {
namespace {

using uitest::MakeCanvas;
using uitest::MakeUi;

// Gives world rectangles in child order. Children that ignore the layout are still listed, so an
// index here counts active children, not stacked ones.
std::vector<Rect> ChildRects(SceneObject* o) {
    std::vector<Rect> out;
    for (auto& c : o->children())
        if (c->activeSelf()) out.push_back(c->rectTransform()->worldRect());
    return out;
}

// The measured rectangle comes first and the expected one second. The tolerance absorbs float
// rounding from thirds and pivots.
void ExpectRect(const Rect& r, const Rect& e) {
    EXPECT_NEAR(r.x, e.x, 1e-3);
    EXPECT_NEAR(r.y, e.y, 1e-3);
    EXPECT_NEAR(r.width, e.width, 1e-3);
    EXPECT_NEAR(r.height, e.height, 1e-3);
}

TEST(UiLayout, VerticalGroupStacksFromTheTopWithPaddingSpacingAndAlignment) {
    HeadlessHarness h;
    SceneObject* canvas = MakeCanvas();
    SceneObject* panel = MakeUi("Panel", canvas, {0, 0}, {400, 600});   // x 340..740, y 660..1260
    auto* g = panel->AddComponent<VerticalLayoutGroup>();
    // The third value is the top padding: the first row starts 20 below the panel's top edge at
    // 1260.
    g->padding = {10, 10, 20, 10};
    g->spacing = 5;
    g->childAlignment = ChildAlignment::UpperCenter;
    // The odd position is there to be overwritten. If the group left children alone, the rows
    // would not land on the expected x of 440.
    for (int i = 0; i < 3; ++i) MakeUi("C" + std::to_string(i), panel, {123, 456}, {200, 100});
    SceneObject* off = MakeUi("Off", panel, {0, 0}, {200, 100});
    off->SetActive(false);   // inactive children take no room
    SceneObject* free = MakeUi("Free", panel, {0, 0}, {50, 50});
    free->AddComponent<LayoutElement>()->ignoreLayout = true;
    h.Step();
    auto r = ChildRects(panel);
    ASSERT_EQ(r.size(), 4u);
    // The padded inner width runs from 350 to 730 with its centre at 540, so a 200 wide row starts
    // at 440. Each later row is 105 lower, its height of 100 plus the spacing of 5.
    ExpectRect(r[0], {440, 1260 - 20 - 100, 200, 100});
    ExpectRect(r[1], {440, 1260 - 20 - 205, 200, 100});
    ExpectRect(r[2], {440, 1260 - 20 - 310, 200, 100});
    ExpectRect(r[3], {515, 935, 50, 50});   // ignored: where it was put
    // Width is 200 plus 10 on both sides. Height is 30 of padding, three rows of 100 and two gaps
    // of 5, so 340; the inactive and the ignored child add nothing.
    EXPECT_EQ(g->PreferredSize(), glm::vec2(220, 20 + 10 + 300 + 10));
}

TEST(UiLayout, HorizontalGroupControllingSizesSharesTheWidth) {
    HeadlessHarness h;
    SceneObject* canvas = MakeCanvas();
    SceneObject* bar = MakeUi("Bar", canvas, {0, 0}, {600, 80});   // x 240..840, y 920..1000
    auto* g = bar->AddComponent<HorizontalLayoutGroup>();
    // With both sizes controlled, the 10 by 10 given to the tabs is a starting size, and the
    // height ends as the bar's full 80.
    g->childControlWidth = g->childControlHeight = true;
    g->childForceExpandWidth = g->childForceExpandHeight = true;
    g->spacing = 30;
    for (int i = 0; i < 3; ++i) MakeUi("Tab" + std::to_string(i), bar, {0, 0}, {10, 10});
    // A LayoutElement's preferred width is the starting size before the spare room is shared.
    h.Find("Canvas/Bar/Tab0")->AddComponent<LayoutElement>()->preferredWidth = 60;
    h.Step();
    auto r = ChildRects(bar);
    ASSERT_EQ(r.size(), 3u);
    // Spare = 600 - 30*2 - (60 + 10 + 10) = 460, shared three ways.
    float share = 460.0f / 3.0f;
    ExpectRect(r[0], {240, 920, 60 + share, 80});
    ExpectRect(r[1], {240 + 60 + share + 30, 920, 10 + share, 80});
    // Measured from the bar's right edge, so it also proves that widths and gaps add up to exactly
    // 600.
    ExpectRect(r[2], {840 - (10 + share), 920, 10 + share, 80});
}

TEST(UiLayout, ContentSizeFitterGrowsTheContentWithItsRows) {
    HeadlessHarness h;
    SceneObject* canvas = MakeCanvas();
    SceneObject* content = MakeUi("Content", canvas, {0, 0}, {300, 10});
    content->rectTransform()->pivot = {0.5f, 1};
    auto* g = content->AddComponent<VerticalLayoutGroup>();
    g->spacing = 10;
    // The fitter takes its height from the group on the same object: the group reports a preferred
    // size and the fitter writes it to the rect.
    content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i) MakeUi("Row" + std::to_string(i), content, {0, 0}, {300, 50});
    h.Step();
    EXPECT_FLOAT_EQ(content->rectTransform()->rect().height, 4 * 50 + 3 * 10);
    MakeUi("Row4", content, {0, 0}, {300, 50});
    // Runs the pass directly, so the new row counts without a frame step: the height goes from 230
    // to 290.
    Ui::UpdateLayout();
    EXPECT_FLOAT_EQ(content->rectTransform()->rect().height, 5 * 50 + 4 * 10);
}

// Two copies of a nested layout: the inner content fits its rows, the outer group stacks it.
// One copy's drivers are enabled outer first, the other's inner first; the pass runs parents
// first either way, so both copies come out the same.
TEST(UiLayout, DriversRunParentsFirstWhateverOrderTheyWereEnabledIn) {
    HeadlessHarness h;
    struct Copy {
        SceneObject* outer = nullptr;
        SceneObject* content = nullptr;
    };
    auto build = [](const std::string& name, bool outerFirst) {
        Copy c;
        SceneObject* canvas = MakeCanvas(name);
        c.outer = MakeUi("Outer", canvas, {0, 0}, {400, 800});
        c.content = MakeUi("Content", c.outer, {0, 0}, {300, 10});
        for (int i = 0; i < 3; ++i) MakeUi("Row" + std::to_string(i), c.content, {0, 0}, {300, 40});
        // Both lambdas work on c by reference, so they must run before build returns its copy.
        auto addOuter = [&] { c.outer->AddComponent<VerticalLayoutGroup>()->padding = {0, 0, 25, 0}; };
        auto addInner = [&] {
            c.content->AddComponent<VerticalLayoutGroup>()->spacing = 5;
            c.content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
        };
        // The comma operator runs its left side first, which is what fixes the order of enabling.
        if (outerFirst) addOuter(), addInner();
        else addInner(), addOuter();
        return c;
    };
    const Copy a = build("A", true);
    const Copy b = build("B", false);
    Ui::UpdateLayout();
    const RectTransform* ra = a.content->rectTransform();
    const RectTransform* rb = b.content->rectTransform();
    EXPECT_EQ(ra->anchoredPosition, rb->anchoredPosition);
    EXPECT_EQ(ra->sizeDelta, rb->sizeDelta);
    // Checked against a number as well, since two copies that were wrong in the same way would
    // still match each other.
    EXPECT_FLOAT_EQ(rb->rect().height, 3 * 40 + 2 * 5);
    EXPECT_EQ(ChildRects(a.content).size(), ChildRects(b.content).size());
    for (size_t i = 0; i < ChildRects(a.content).size(); ++i) ExpectRect(ChildRects(b.content)[i], ChildRects(a.content)[i]);

    // A disabled driver no longer acts; enabled again, it does.
    auto* outerGroup = b.outer->GetComponent<VerticalLayoutGroup>();
    outerGroup->SetEnabled(false);
    // A position the group would not choose, so it survives the next pass only if the disabled
    // group leaves it alone.
    b.content->rectTransform()->anchoredPosition = {7, 7};
    Ui::UpdateLayout();
    EXPECT_EQ(rb->anchoredPosition, glm::vec2(7, 7));
    outerGroup->SetEnabled(true);
    Ui::UpdateLayout();
    EXPECT_EQ(rb->anchoredPosition, ra->anchoredPosition);
}

}  // namespace
}  // namespace nf
