// The play scene as drawn: the packaged song's round played by the bot, then the frame's draw
// list (headless backend). The window's pixels are tested with the player's app (tests/shell).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "engine/core/screen.hpp"
#include "engine/render/render_system.hpp"
#include "support/bot_driver.hpp"
#include "shell/visual_round_support.hpp"

namespace nf::test {
namespace {

TEST_F(VisualRoundTest, BoxesAreDrawnOnTheirLanesAndAPressShowsItsJudgementWord) {
    ASSERT_TRUE(h->LoadScene("Game"));
    gc = FindObjectOfType<GameController>();
    ASSERT_NE(gc, nullptr);
    RoundBot bot(RoundBot::Mode::OnLine);
    const float dt = 1.0f / 60.0f;
    std::array<bool, 4> laneSeen{};
    std::array<float, 4> laneX{};
    for (int i = 0; i < 4; ++i) laneX[size_t(i)] = ScreenOf(gc->defaulBoxPos[size_t(i)]->position().x, 0.0f).x;
    std::string word;
    render::DrawList list;
    for (int frame = 0; frame < 60 * 30 && (!std::all_of(laneSeen.begin(), laneSeen.end(), [](bool b) { return b; }) ||
                                             word.empty());
         ++frame) {
        h->InputAt(h->frame() + 1) = bot.Plan(*gc, dt);
        h->Step(1, dt);
        list.Clear();
        render::RenderSystem::Build(list);
        gc->ForEachActiveBox([&](BoxBase* b) {
            // A pressed box hides its arrow.
            if (!b->icon || !b->icon->activeInHierarchy()) return;
            const glm::vec2 at = IconOnScreen(*gc, *b);
            if (at.y < 0.0f || at.y > float(Screen::height())) return;   // not on screen yet, or gone
            // Every shown box is drawn where it is, on its lane's column.
            ASSERT_TRUE(HasQuadAt(list, at, 2.0f)) << "box " << b->boxID << " lane " << b->lane;
            EXPECT_NEAR(at.x, laneX[size_t(b->lane)], 2.0f);
            laneSeen[size_t(b->lane)] = true;
        });
        if (bot.presses > 0 && word.empty()) word = DrawnWord(list);
    }
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(laneSeen[size_t(i)]) << "no box drawn on lane " << i;
    EXPECT_GT(bot.presses, 0);
    EXPECT_EQ(word, "PERFECT");
    // The HUD shows the round's own numbers.
    bool scoreShown = false;
    for (const render::DrawCommand& c : list.commands())
        if (const auto* t = std::get_if<render::TextRun>(&c.payload))
            scoreShown |= t->text == RoundHudView::ScoreLine(gc->score, gc->combo, gc->missCount);
    EXPECT_TRUE(scoreShown);
    EXPECT_GT(gc->score, 0);
}

// A hold draws its line from the arrow up along its length, capped at the far end.
TEST_F(VisualRoundTest, HoldBoxDrawsItsLineAlongItsLength) {
    Load(MakeChart({{3.0f, 1, 2.0f, true}}));
    BoxBase* hold = nullptr;
    for (int i = 0; i < 60 * 6 && !hold; ++i) {
        h->Step(1, 1.0f / 60.0f);
        gc->ForEachActiveBox([&](BoxBase* b) {
            if (b->IsLongNote() && b->gameObject()->activeInHierarchy()) hold = b;
        });
    }
    ASSERT_NE(hold, nullptr) << "no hold box spawned";
    // Let it scroll onto the screen.
    for (int i = 0; i < 60 && IconOnScreen(*gc, *hold).y > float(Screen::height()) * 0.8f; ++i) h->Step(1, 1.0f / 60.0f);
    render::DrawList list;
    render::RenderSystem::Build(list);
    const float pxPerUnit = float(Screen::height()) / (2.0f * gc->mainCamera->orthographicSize);
    const glm::vec2 head = IconOnScreen(*gc, *hold);
    bool line = false;
    for (const render::DrawCommand& c : list.commands())
        if (const auto* t = std::get_if<render::TexturedQuad>(&c.payload)) {
            const float bottom = t->corners[0].y, top = t->corners[3].y;
            if (std::abs(Centre(t->corners).x - head.x) < 2.0f && std::abs(bottom - head.y) < 2.0f &&
                std::abs((top - bottom) - hold->sizeY * pxPerUnit) < 3.0f)
                line = true;
        }
    EXPECT_TRUE(line) << "size " << hold->sizeY;
}

}  // namespace
}  // namespace nf::test
