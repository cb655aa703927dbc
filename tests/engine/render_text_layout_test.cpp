#include <gtest/gtest.h>

#include "engine/render/text_layout.hpp"

namespace nf::render {
namespace {

// Fixed advance: every glyph is size/2 wide, every line size high.
struct LayoutFixture : ::testing::Test {
    FixedAdvanceMeasurer measure{0.5f, 1.0f};
    TextStyle style;
    void SetUp() override {
        style.size = 20;
        style.wrap = true;
    }
};

TEST_F(LayoutFixture, AlignsInsideTheRect) {
    struct Case {
        TextAlign align;
        float x, top;
    };
    // "abcd" at size 20 is 40 x 20 inside a 100 x 60 box at (10, 10).
    const Case cases[] = {
        {TextAlign::UpperLeft, 10, 70},    {TextAlign::UpperCenter, 40, 70}, {TextAlign::UpperRight, 70, 70},
        {TextAlign::MiddleLeft, 10, 50},   {TextAlign::MiddleCenter, 40, 50}, {TextAlign::LowerRight, 70, 30},
    };
    for (const Case& c : cases) {
        style.align = c.align;
        TextLayout l = LayoutText(measure, "abcd", {10, 10, 100, 60}, style);
        ASSERT_EQ(l.pieces.size(), 1u);
        EXPECT_FLOAT_EQ(l.pieces[0].x, c.x) << static_cast<int>(c.align);
        EXPECT_FLOAT_EQ(l.pieces[0].top, c.top) << static_cast<int>(c.align);
    }
}

TEST_F(LayoutFixture, WrapsOnSpacesAndKeepsColoursPerPiece) {
    // 10 px per glyph; the box holds 8 glyphs per line.
    TextLayout l = LayoutText(measure, "one <color=#FF0000>two</color> three", {0, 0, 80, 100}, style);
    EXPECT_EQ(l.lines, 2);
    ASSERT_EQ(l.pieces.size(), 3u);
    EXPECT_EQ(l.pieces[0].text, "one ");
    EXPECT_EQ(l.pieces[1].text, "two");
    EXPECT_EQ(l.pieces[1].color, (Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(l.pieces[1].x, 40.0f);
    EXPECT_EQ(l.pieces[2].text, "three");
    EXPECT_FLOAT_EQ(l.pieces[2].x, 0.0f);
    EXPECT_FLOAT_EQ(l.pieces[2].top, 80.0f);
    EXPECT_TRUE(l.fits);
}

TEST_F(LayoutFixture, NewlinesBreakAndRawTextIsUsedWithoutRichText) {
    style.richText = false;
    TextLayout l = LayoutText(measure, "<b>a\nb", {0, 0, 200, 100}, style);
    EXPECT_EQ(l.lines, 2);
    ASSERT_EQ(l.pieces.size(), 2u);
    EXPECT_EQ(l.pieces[0].text, "<b>a");
}

TEST_F(LayoutFixture, BestFitPicksTheLargestSizeThatFits) {
    style.bestFit = true;
    style.minSize = 8;
    style.maxSize = 60;
    style.wrap = false;
    // 10 glyphs in 100 px: size 20 (10 px each) is the largest fit.
    TextLayout l = LayoutText(measure, "0123456789", {0, 0, 100, 100}, style);
    EXPECT_EQ(l.size, 20);
    EXPECT_TRUE(l.fits);
    // Nothing fits: the minimum size, flagged as overflowing.
    TextLayout tiny = LayoutText(measure, "0123456789", {0, 0, 10, 100}, style);
    EXPECT_EQ(tiny.size, 8);
    EXPECT_FALSE(tiny.fits);
}

TEST_F(LayoutFixture, SizeTagsMakeTallerLinesAndScaleWithBestFit) {
    TextLayout l = LayoutText(measure, "a<size=40>B</size>", {0, 0, 200, 100}, style);
    ASSERT_EQ(l.pieces.size(), 2u);
    EXPECT_EQ(l.pieces[1].size, 40);
    EXPECT_FLOAT_EQ(l.height, 40.0f);
    EXPECT_FLOAT_EQ(l.pieces[0].top, 100.0f - 20.0f) << "small text sits on the line's bottom";
    style.bestFit = true;
    style.minSize = 5;
    style.maxSize = 20;
    style.wrap = false;
    // Base 20 with a tag of 40: at base 10 the tag becomes 20 px and both fit in 20 px of height.
    TextLayout fit = LayoutText(measure, "a<size=40>B</size>", {0, 0, 200, 20}, style);
    EXPECT_EQ(fit.size, 10);
    EXPECT_TRUE(fit.fits);
}

TEST_F(LayoutFixture, MeasuresCodePointsNotBytes) {
    EXPECT_FLOAT_EQ(measure.Measure(kDefaultFont, 20, false, false, "\xC3\xA9t\xC3\xA9").width, 30.0f);  // "été"
}

}  // namespace
}  // namespace nf::render
