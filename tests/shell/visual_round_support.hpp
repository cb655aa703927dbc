#pragma once
// What the round's drawing tests share: the judgement words, where a box's arrow is on the
// screen, what the draw list holds there, and a round of the packaged song with the real art.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "engine/gfx/sprite_renderer.hpp"
#include "engine/gfx/world_render.hpp"
#include "engine/core/screen.hpp"
#include "engine/render/render_system.hpp"
#include "engine/sdl/sdl_codec_install.hpp"
#include "engine/sdl/sdl_image_codec.hpp"
#include "gameplay/judgement_text.hpp"
#include "gameplay/round_fixture.hpp"
#include "gameplay/round_visuals.hpp"
#include "shell/game_app.hpp"

namespace nf::test {

inline const std::set<std::string> kWords = {"PERFECT", "GOOD", "COOL", "BAD"};

inline glm::vec2 Centre(const render::Quad& q) { return (q[0] + q[1] + q[2] + q[3]) * 0.25f; }

// The screen position of a box's arrow.
inline glm::vec2 IconOnScreen(const GameController& gc, const BoxBase& b) {
    const SceneObject* icon = b.icon.get();
    const glm::vec3 w = icon ? icon->transform()->position() : b.transform()->position();
    const glm::vec3 s = gc.mainCamera->WorldToScreenPoint(w);
    return {s.x, s.y};
}

inline bool HasQuadAt(const render::DrawList& list, glm::vec2 at, float tolerance) {
    for (const render::DrawCommand& c : list.commands())
        if (const auto* t = std::get_if<render::TexturedQuad>(&c.payload))
            if (glm::length(Centre(t->corners) - at) <= tolerance) return true;
    return false;
}

// The judgement word drawn in the list (with some alpha), or "".
inline std::string DrawnWord(const render::DrawList& list, render::Rect* rect = nullptr) {
    for (const render::DrawCommand& c : list.commands())
        if (const auto* t = std::get_if<render::TextRun>(&c.payload))
            if (kWords.count(t->text) && t->style.color.a > 0.05f) {
                if (rect) *rect = t->rect;
                return t->text;
            }
    return "";
}

// The colour of a short box's arrow rim (a point inside the box, off the white arrow) in a
// frame read back from the window: near the lane's colour.
inline void ExpectLaneRim(const render::Image& img, const GameController& gc, const BoxBase& box) {
    static const std::array<std::array<int, 3>, 4> kLane = {
        {{0xc2, 0x4b, 0xff}, {0x27, 0xc6, 0xf5}, {0x3e, 0xe0, 0x7a}, {0xff, 0x4d, 0x6a}}};
    const glm::vec2 at = IconOnScreen(gc, box);
    // A short box's arrow is 1.36 world units wide; the camera shows 2 x 5.69 units of height.
    const float rim = 0.35f * 1.36f * float(img.height) / (2.0f * 5.69f);
    const auto p = img.At(int(at.x - rim), img.height - 1 - int(at.y - rim));
    const auto& want = kLane[size_t(box.lane)];
    EXPECT_NEAR(int(p.r), want[0], 40) << "lane " << box.lane;
    EXPECT_NEAR(int(p.g), want[1], 40) << "lane " << box.lane;
    EXPECT_NEAR(int(p.b), want[2], 40) << "lane " << box.lane;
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

}  // namespace nf::test
