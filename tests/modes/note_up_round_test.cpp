// The note-up round in its scene: rising boxes, the mirrored hit geometry with its tight and
// loose bounds, the pass test, the tie order, a tap that hits, the progression key and home.
#include <cmath>

#include "mode_round_fixture.hpp"
#include "modes/note_up/dtu_game_controller.hpp"

namespace nf::test {
namespace {

// Checks where rising boxes count as hit, passed or first in line, with the real round running in
// its scene. Tests load a chart through LoadRound, step frames until boxes exist, then mostly
// place those boxes by hand and ask the round's judging methods directly. The last test leaves the
// movement to the round and sends a tap instead. Hand placement is done in container-local
// coordinates, while LineY and the touch points are world values.
class NoteUpRoundTest : public ModeRoundTest {
protected:
    // Uses EXPECT rather than ASSERT because a fatal assertion can't return from a function that
    // has a return value. A round that fails to start is reported here and the test body still
    // runs on.
    DTUGameController& LoadRound(const music::LevelData& chart) {
        auto& r = Load<DTUGameController>(GameMode::FreePlayNoteUp, chart);
        StepUntilPlaying();
        EXPECT_TRUE(r.isPlaying());
        return r;
    }
    // A world y, so callers subtract the container's y before writing it into a box's local
    // position.
    float LineY() { return gc->GetPerfectArea(false)->position().y; }
    // Null when stepping ends with no box active, so callers assert on the result before using it.
    BoxBase* FirstBox() {
        BoxBase* found = nullptr;
        StepUntil([&] {
            auto all = ActiveBoxes();
            return (found = all.empty() ? nullptr : all.front()) != nullptr;
        });
        return found;
    }
};

TEST_F(NoteUpRoundTest, BoxesRiseToTheUpperArea) {
    auto& r = LoadRound(ModeChart({{2.0f, 1, 0.0f, true}}));
    EXPECT_EQ(r.GetPerfectArea(false), r.tTapArea2.get());
    EXPECT_EQ(r.GetPerfectArea(true), r.tTapArea2.get());
    EXPECT_EQ(r.perfectArea.get(), r.tTapArea2.get());
    EXPECT_NEAR(LineY(), 3.8f, 0.01f);
    BoxBase* b = FirstBox();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isNoteDownToUp);
    // Read before stepping, since the box's transform is changed in place.
    const float y0 = b->transform()->position().y;
    h->Step(10);
    EXPECT_GT(b->transform()->position().y, y0);
    // On the line exactly counts; just below does not.
    Transform* c = r.boxsContainer->transform();
    glm::vec3 p = b->transform()->localPosition();
    p.y = LineY() - c->position().y;
    b->transform()->SetLocalPosition(p);
    b->isTriggerPerfect = true;   // the camera focus is not under test here
    EXPECT_TRUE(r.isTriggerPerfect(*b));
    p.y -= 0.01f;
    b->transform()->SetLocalPosition(p);
    EXPECT_FALSE(r.isTriggerPerfect(*b));
}

TEST_F(NoteUpRoundTest, HitBoundsAndThePassTestAreMirrored) {
    auto& r = LoadRound(ModeChart({{2.0f, 1, 0.0f, true}}));
    BoxBase* b = FirstBox();
    ASSERT_NE(b, nullptr);
    // The speed feeds the judge height, so it is fixed here to make the bounds below exact.
    r.boxSpeed = 12.5f;   // J = min(2, 12.5 / 6.25) = 2: G = 3
    ASSERT_FLOAT_EQ(r.GetJudgeAreaHeight(), 2.0f);
    struct Case {
        float sizeY, dy;
        bool tight, loose;
    };
    // With sizeY 3 both ranges start at -2.2; the tight one ends at 0.8, the loose one at 3. With
    // sizeY 0 the loose range reaches down to -3.8, where the tight test already says no.
    const Case cases[] = {
        {3.0f, -2.2f, true, true}, {3.0f, -2.21f, false, false}, {3.0f, 0.8f, true, true},
        {3.0f, 0.81f, false, true}, {3.0f, 3.0f, false, true},  {3.0f, 3.01f, false, false},
        {0.0f, -0.8f, true, true},  {0.0f, -3.8f, false, true}, {0.0f, -3.81f, false, false},
    };
    const float x = b->transform()->localPosition().x;
    for (const Case& c : cases) {
        b->sizeY = c.sizeY;
        // The touch shares the box's column, so only dy decides. No frame is stepped in this loop,
        // so the box stays where it was.
        const glm::vec3 p(x, b->transform()->position().y + c.dy, 0.0f);
        EXPECT_EQ(r.IsTouchOnBox(p, *b, false, false), c.tight) << c.sizeY << " " << c.dy;
        EXPECT_EQ(r.IsTouchNearBox(p, *b, false, false), c.loose) << c.sizeY << " " << c.dy;
    }
    b->sizeY = 0.0f;
    // Passed (a miss) once the head is more than 3.8 above the line.
    Transform* c = r.boxsContainer->transform();
    // The test is one-sided: exactly 3.8 above is not yet a miss, and 3.9 below the line is not
    // one either.
    for (auto [above, passed] : {std::pair{3.8f, false}, {3.82f, true}, {-3.9f, false}}) {
        glm::vec3 p = b->transform()->localPosition();
        p.y = LineY() + above - c->position().y;
        b->transform()->SetLocalPosition(p);
        EXPECT_EQ(r.IsBoxPassTouchArea(*b), passed) << above;
    }
    // Opponent boxes are never under the finger.
    b->isOpponent = true;
    EXPECT_FALSE(r.IsTouchOnBox({x, b->transform()->position().y, 0.0f}, *b, false, false));
}

TEST_F(NoteUpRoundTest, OfTwoBoxesInOneColumnTheHigherIsPressedFirst) {
    auto& r = LoadRound(ModeChart({{2.0f, 1, 0.0f, true}, {2.4f, 1, 0.0f, true}}));
    ASSERT_TRUE(StepUntil([&] { return ActiveBoxes().size() == 2; }));
    auto boxes = ActiveBoxes();
    Transform* c = r.boxsContainer->transform();
    for (size_t i = 0; i < 2; ++i) {
        glm::vec3 p = boxes[i]->transform()->localPosition();
        // The first box goes 0.3 below the line and the second 0.3 above, so a result left in list
        // order fails.
        p.y = LineY() - c->position().y + (i == 0 ? -0.3f : 0.3f);
        boxes[i]->transform()->SetLocalPosition(p);
    }
    // The finger is at y -1, about 4.5 under the lower box, and both boxes are still expected.
    const auto found = r.getBoxTouched({boxes[0]->transform()->localPosition().x, -1.0f, 0.0f}, false, false);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], boxes[1]) << "the higher box first";
}

TEST_F(NoteUpRoundTest, ATapInTheLaneHitsTheRisingBoxAndTheRoundGoesHome) {
    auto& r = LoadRound(ModeChart({{2.0f, 2, 0.0f, true}}));
    EXPECT_EQ(progress->name, "noteup_song_index_0");
    BoxBase* b = FirstBox();
    ASSERT_NE(b, nullptr);
    const float step = r.boxSpeed / 60.0f;
    // Looks one frame ahead, as the tap is handled on a later frame. The window is two steps wide,
    // so a box rising one step a frame can't jump over it; at speed 12.5 a step is about 0.208.
    ASSERT_TRUE(StepUntil([&] { return std::fabs(b->transform()->position().y + step - LineY()) <= step; }));
    TapAt(b->transform()->position().x, -2.0f);   // the press line: the lower half
    h->Step(2);
    EXPECT_TRUE(b->isTouched);
    EXPECT_EQ(r.perfectCount, 1);
    r.GoToHome();
    EXPECT_TRUE(StepUntil([&] { return SceneManager::activeSceneName() == "Home"; }, 180));
}

}  // namespace
}  // namespace nf::test
