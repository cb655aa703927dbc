// The round played in the player's app through real SDL events: the lane keys and left clicks
// reach the round through the window's event queue, the desktop's keys-as-touches and the
// letterbox, in windows of several sizes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "shell/window_round_fixture.hpp"

namespace nf::test {
namespace {

struct WindowSize {
    int w, h;
    friend void PrintTo(const WindowSize& s, std::ostream* os) { *os << s.w << "x" << s.h; }
};

std::string SizeName(const ::testing::TestParamInfo<WindowSize>& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

class WindowInputTest : public WindowRoundFixture, public ::testing::WithParamInterface<WindowSize> {
protected:
    // The player's app in a window of the test's size, on the play scene with this chart.
    void Open(const music::LevelData& chart) {
        LevelController& lc = *LevelController::ins();
        Song s;
        s.id = s.fileId = s.songName = "bot-song";
        lc.listSong = {s};
        lc.currentSongId = 0;
        OpenApp(chart, GetParam().w, GetParam().h);
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_EQ(driver->WindowSize(), glm::ivec2(GetParam().w, GetParam().h));
        StepUntilPlayingInWindow();
    }
};

struct Press {
    enum Kind { Key, Click, EmptyLaneKey } kind;
    int lane;
    SDL_Keycode key;
};

std::string Describe(const Press& p) {
    if (p.kind == Press::Click) return "click on lane " + std::to_string(p.lane);
    return std::string(p.kind == Press::EmptyLaneKey ? "empty lane " : "") + SDL_GetKeyName(p.key) + " on lane " +
           std::to_string(p.lane);
}

TEST_P(WindowInputTest, EachLaneKeyAndEachClickHitsItsLaneAndAnEmptyLaneIsOneMiss) {
    const Press kPresses[] = {
        {Press::EmptyLaneKey, 1, SDLK_f},
        {Press::Key, 0, SDLK_d},    {Press::Key, 1, SDLK_f},    {Press::Key, 2, SDLK_j},  {Press::Key, 3, SDLK_k},
        {Press::Key, 0, SDLK_LEFT}, {Press::Key, 1, SDLK_DOWN}, {Press::Key, 2, SDLK_UP}, {Press::Key, 3, SDLK_RIGHT},
        {Press::Click, 0, 0},       {Press::Click, 1, 0},       {Press::Click, 2, 0},     {Press::Click, 3, 0},
    };
    // One note per hitting press, 0.6 s apart, the first well after the start.
    std::vector<NoteSpec> notes;
    for (const Press& p : kPresses)
        if (p.kind != Press::EmptyLaneKey) notes.push_back({3.0f + 0.6f * float(notes.size()), p.lane, 0.0f, true});
    ASSERT_NO_FATAL_FAILURE(Open(MakeChart(notes)));
    WindowDriver& d = *driver;
    auto press = [&](const Press& p, bool down) {
        if (p.kind == Press::Click) d.Mouse(d.LanePixel(p.lane), down);
        else d.Key(p.key, down);
    };
    for (const Press& p : kPresses) {
        SCOPED_TRACE(Describe(p));
        const int perfect = gc->perfectCount, miss = gc->missCount;
        BoxBase* box = nullptr;
        if (p.kind != Press::EmptyLaneKey) {
            box = d.StepUntilDue(p.lane, 60 * 8);
            ASSERT_NE(box, nullptr) << "no box came on lane " << p.lane;
        }
        const int boxId = box ? box->boxID : -1;
        press(p, true);
        d.Step();
        if (box) {
            EXPECT_EQ(box->boxID, boxId);
            EXPECT_TRUE(box->isTouched);
            EXPECT_EQ(box->GetBoxState(), TouchJudgement::PERFECT);
        }
        press(p, false);
        d.Step(20);   // a box left untouched would be missed by now
        EXPECT_EQ(gc->perfectCount, perfect + (box ? 1 : 0));
        EXPECT_EQ(gc->missCount, miss + (box ? 0 : 1));
    }
    EXPECT_EQ(gc->perfectCount, int(notes.size()));
    EXPECT_EQ(gc->missCount, 1);
}

TEST_P(WindowInputTest, FocusLostWhileHoldingALongNoteEndsTheHold) {
    ASSERT_NO_FATAL_FAILURE(Open(MakeChart({{3.0f, 0, 1.5f, true}, {6.0f, 3, 1.5f, true}})));
    WindowDriver& d = *driver;
    struct Hold {
        int lane;
        bool mouse;   // the left button held at the lane, else the lane's key
    };
    for (const Hold& hold : {Hold{0, false}, Hold{3, true}}) {
        SCOPED_TRACE(hold.mouse ? "mouse hold" : "key hold");
        BoxBase* box = d.StepUntilDue(hold.lane, 60 * 12);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->IsLongNote());
        const glm::vec2 at = d.LanePixel(hold.lane);
        if (hold.mouse) d.Mouse(at, true);
        else d.Key(SDLK_d, true);
        d.Step(20);
        ASSERT_TRUE(box->isTouched);
        ASSERT_FALSE(box->isTouchEnded) << "the hold ended while the press was held";
        EXPECT_GT(box->heldLength, 0.0f);
        d.Focus(false);
        d.Step();
        EXPECT_TRUE(box->isTouchEnded) << "the hold went on after the window lost focus";
        EXPECT_EQ(gc->gameState, GameController::GameState::PAUSE);
        const float held = box->heldLength;
        d.Step(10);
        d.Focus(true);
        d.Step(10);
        EXPECT_FLOAT_EQ(box->heldLength, held);
        // The press the window never saw end is over for the round as well.
        if (hold.mouse) d.Mouse(at, false);
        else d.Key(SDLK_d, false);
        d.Step();
        EXPECT_TRUE(gc->heldBoxes.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowInputTest,
                         ::testing::Values(WindowSize{540, 960}, WindowSize{720, 1280}, WindowSize{1080, 1920},
                                           WindowSize{900, 1000}),
                         SizeName);

}  // namespace
}  // namespace nf::test
