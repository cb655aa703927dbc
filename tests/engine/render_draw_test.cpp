/*
 * These tests cover the drawing steps that can be checked without a window. Fill amounts become
 * polygons in a unit square with y pointing up, checked point by point and then by area. Draw
 * commands enter a DrawList with a layer and an order, are sorted, and are read back through their
 * payload variant. The headless backend closes the chain: it hands out ids, answers sizes and
 * keeps the last frame for inspection.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/draw_list.hpp"
#include "engine/render/fill.hpp"

namespace nf::render {
namespace {

using Poly = std::vector<glm::vec2>;

struct FillCase {
    const char* name;
    FillSpec spec;
    // Compared point by point, so the starting point and the winding matter as well as the shape.
    Poly expected;
};

TEST(FillGeometry, PolygonsForAmounts) {
    // A radial polygon starts at its pivot, then follows the square's edge, adding each corner the
    // sweep passes. A quarter turn clockwise from the bottom gives the centre, (0.5, 0), the
    // corner (0, 0) and (0, 0.5). A full turn ends where it began, so (0.5, 0) is listed twice.
    const std::vector<FillCase> cases = {
        {"horizontal 0", {FillMethod::Horizontal, FillOrigin::Left, 0.0f}, {}},
        {"horizontal 0.25", {FillMethod::Horizontal, FillOrigin::Left, 0.25f}, {{0, 0}, {0.25f, 0}, {0.25f, 1}, {0, 1}}},
        {"horizontal 0.5", {FillMethod::Horizontal, FillOrigin::Left, 0.5f}, {{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}}},
        {"horizontal 1", {FillMethod::Horizontal, FillOrigin::Left, 1.0f}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"horizontal from right 0.25", {FillMethod::Horizontal, FillOrigin::Right, 0.25f},
         {{0.75f, 0}, {1, 0}, {1, 1}, {0.75f, 1}}},
        {"vertical from bottom 0.5", {FillMethod::Vertical, FillOrigin::Bottom, 0.5f}, {{0, 0}, {1, 0}, {1, 0.5f}, {0, 0.5f}}},
        {"amount above 1 clamps", {FillMethod::Horizontal, FillOrigin::Left, 3.0f}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"radial360 0", {FillMethod::Radial360, FillOrigin::Bottom, 0.0f, true}, {}},
        // Clockwise from the bottom: the sweep goes down -> left -> up -> right.
        {"radial360 0.25", {FillMethod::Radial360, FillOrigin::Bottom, 0.25f, true},
         {{0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {0, 0.5f}}},
        {"radial360 0.5", {FillMethod::Radial360, FillOrigin::Bottom, 0.5f, true},
         {{0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {0, 1}, {0.5f, 1}}},
        {"radial360 1", {FillMethod::Radial360, FillOrigin::Bottom, 1.0f, true},
         {{0.5f, 0.5f}, {0.5f, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0}, {0.5f, 0}}},
        {"radial360 0.25 counter-clockwise", {FillMethod::Radial360, FillOrigin::Bottom, 0.25f, false},
         {{0.5f, 0.5f}, {0.5f, 0}, {1, 0}, {1, 0.5f}}},
        {"radial360 from top 0.25", {FillMethod::Radial360, FillOrigin::Top, 0.25f, true},
         {{0.5f, 0.5f}, {0.5f, 1}, {1, 1}, {1, 0.5f}}},
        {"radial90 bottom-left 0.5", {FillMethod::Radial90, FillOrigin::BottomLeft, 0.5f, true},
         {{0, 0}, {0, 1}, {1, 1}}},
        {"radial180 bottom 0.5", {FillMethod::Radial180, FillOrigin::Bottom, 0.5f, true},
         {{0.5f, 0}, {0, 0}, {0, 1}, {0.5f, 1}}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        Poly got = FillPolygon(c.spec);
        // Leaves the test when the counts differ, because the loop uses one index for both lists.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-4f) << "point " << i;
            EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-4f) << "point " << i;
        }
    }
}

TEST(FillGeometry, RadialAreaGrowsWithAmountAndCoversTheImageAtOne) {
    for (FillMethod m : {FillMethod::Radial90, FillMethod::Radial180, FillMethod::Radial360}) {
        for (bool cw : {true, false}) {
            float last = 0.0f;
            // The bound is a little above 1 because repeated additions of 0.05 need not land
            // exactly on 1, and the check after the loop needs that last step.
            for (float a = 0.05f; a <= 1.0001f; a += 0.05f) {
                float area = PolygonArea(FillPolygon({m, FillOrigin::Bottom, a, cw}));
                // The small allowance absorbs rounding; apart from it the area must never shrink
                // as the amount grows.
                EXPECT_GE(area + 1e-5f, last) << static_cast<int>(m) << " amount " << a;
                last = area;
            }
            EXPECT_NEAR(last, 1.0f, 1e-4f);
            EXPECT_NEAR(PolygonArea(FillPolygon({m, FillOrigin::Bottom, 0.5f, cw})), 0.5f, 1e-4f);
        }
    }
}

TEST(DrawList, SortIsStableOnTies) {
    DrawList list;
    // (layer, order) and an id in the colour's red channel to follow each command.
    const int keys[][2] = {{0, 5}, {0, 1}, {-1, 9}, {0, 1}, {0, 5}, {0, 1}, {1, -3}};
    for (int i = 0; i < 7; ++i) {
        list.Add(SolidRect{{0, 0, 1, 1}, Color{static_cast<float>(i), 0, 0, 1}}, SortKey{keys[i][0], keys[i][1]});
    }
    list.Sort();
    std::vector<int> ids;
    for (const DrawCommand& c : list.commands())
        ids.push_back(static_cast<int>(std::get<SolidRect>(c.payload).color.r));
    // Layer is compared before order, so id 2 on layer -1 comes first despite its order of 9, and
    // id 6 on layer 1 comes last despite -3. Ids 1, 3, 5 share one key and 0, 4 another, and each
    // group keeps the order in which it was added.
    EXPECT_EQ(ids, (std::vector<int>{2, 1, 3, 5, 0, 4, 6}));
}

TEST(DrawList, SpriteQuadSitsOnItsPivot) {
    DrawList list;
    Sprite s;
    s.texture = 7;
    s.rect = {0, 0, 100, 50};
    s.pivot = {0.5f, 0.0f};
    list.AddSprite(s, {200, 300}, 2.0f, kWhite);
    const auto& q = std::get<TexturedQuad>(list.commands()[0].payload);
    // At scale 2 the sprite measures 200 by 100. With its pivot in the middle of the bottom edge
    // at (200, 300), it spans x from 100 to 300 and y from 300 to 400; corners 0 and 2 are
    // opposite each other.
    EXPECT_EQ(q.corners[0], glm::vec2(100, 300));
    EXPECT_EQ(q.corners[2], glm::vec2(300, 400));
    EXPECT_EQ(q.texture, 7u);
}

}  // namespace
}  // namespace nf::render

#include "engine/render/backend.hpp"

namespace nf::render {
namespace {

TEST(HeadlessBackend, AnswersSizesAndKeepsTheSortedFrame) {
    HeadlessBackend b({540, 960});
    TextureId t = b.CreateTexture(Image::Filled(64, 16, {255, 255, 255, 255}));
    // An empty image still gets an id, and that id answers with a placeholder size. An id that was
    // never handed out, such as 999, answers 0 by 0.
    TextureId broken = b.CreateTexture(Image{});
    EXPECT_EQ(b.TextureSize(t), glm::ivec2(64, 16));
    EXPECT_EQ(b.TextureSize(broken), glm::ivec2(32, 32)) << "placeholder size, as the SDL backend";
    EXPECT_EQ(b.TextureSize(999), glm::ivec2(0, 0));
    // Loading the same path twice must give the same id, so callers may load a font again without
    // keeping track.
    EXPECT_EQ(b.LoadFont("a.ttf"), b.LoadFont("a.ttf"));
    EXPECT_NE(b.LoadFont("a.ttf"), kDefaultFont);
    // Three characters at size 20 measure 30, which is 10 for each.
    EXPECT_FLOAT_EQ(b.Text().Measure(kDefaultFont, 20, false, false, "abc").width, 30.0f);

    DrawList list;
    list.Add(SolidRect{{0, 0, 1, 1}, {1, 0, 0, 1}}, {0, 3});
    list.Add(SolidRect{{0, 0, 1, 1}, {0, 1, 0, 1}}, {0, -1});
    b.BeginFrame();
    // The list is passed without calling Sort, with order 3 ahead of -1. The kept frame must still
    // start with the green command, so the sorting happens in the backend.
    b.Draw(list);
    ASSERT_EQ(b.lastFrame().size(), 2u);
    EXPECT_EQ(std::get<SolidRect>(b.lastFrame()[0].payload).color.g, 1.0f);
}

}  // namespace
}  // namespace nf::render
