// The platform window: lanes from note timing and direction, the moving-platform chance,
// platform times and places, the trailing platform after the last note, and pooling.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "foundation/game_constants.hpp"
#include "modes/pad_leaps/level_generator.hpp"
#include "pad_leaps_test_levels.hpp"
#include "pad_leaps_test_round.hpp"

namespace nf::padleaps {
namespace {

using testing::LevelText;
using testing::Seeded;

// Checks how notes become a moving window of platforms: which lane, whether it moves, when and
// where it stands. Lane and chance tests call a bare generator with an empty Round, while the
// window tests use Window, which joins level, cursors and generator and feeds them a clock, ball
// position and speed from plain fields. Random draws come from seeded or scripted sources, so
// results repeat. TEST_MODE is shared static state and has to be put back after use.
Platform At(float time, int id, int lane) {
    Platform p;
    p.timePlay = time;
    p.noteID = id;
    p.currentLane = lane;
    return p;
}

TEST(LevelGenerator, ChooseLaneByTimingAndDirection) {
    struct Case {
        const char* what;
        Platform previous;
        Platform next;
        std::set<int> lanes;
    };
    // The next platform's lane is 0 in every row because it is the value being chosen. Clamping
    // example: 3 or 4 to the right of lane 2 is 5 or 6, and both end in lane 4.
    const std::vector<Case> cases = {
        {"3 or 4 right from lane 2, clamped", At(0, 0, 2), At(1, 3, 0), {4}},
        {"3 or 4 left from lane 4", At(1, 3, 4), At(2, 0, 0), {0, 1}},
        {"same id stays", At(0, 2, 3), At(1, 2, 0), {3}},
        {"ids 1 then 2 stay", At(0, 1, 1), At(1, 2, 0), {1}},
        {"ids 2 then 1 stay", At(0, 2, 1), At(5, 1, 0), {1}},
        {"dt 0.7: two or three lanes", At(0, 0, 0), At(0.7f, 3, 0), {2, 3}},
        {"dt 0.7 left", At(0, 3, 4), At(0.7f, 0, 0), {1, 2}},
        {"dt 0.15: two lanes", At(0, 0, 0), At(0.15f, 3, 0), {2}},
        {"dt 0.1: one lane", At(0, 0, 2), At(0.1f, 3, 0), {3}},
        {"dt 0.1 left", At(0, 3, 2), At(0.1f, 0, 0), {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<int> seen;
        for (unsigned seed = 0; seed < 64; ++seed) {
            // A fresh generator for each seed, so no choice depends on an earlier draw.
            LevelGenerator gen({}, 0, Seeded(seed));
            seen.insert(gen.ChooseLane(&c.previous, c.next).lane);
        }
        // Set equality fails on a lane that should not occur and also on an expected lane that 64
        // seeds never reach.
        EXPECT_EQ(seen, c.lanes);
    }
    LevelGenerator gen({}, 0, Seeded(1));
    EXPECT_EQ(gen.ChooseLane(nullptr, At(3, 1, 0)).lane, LevelGenerator::LANE_2);
}

TEST(LevelGenerator, MovingChanceSequence) {
    LevelGenerator gen({}, 0, Seeded(3));
    struct Step {
        int r;
        bool moving;
        float chanceAfter;
    };
    // The first eligible platform moves only on r = 0; a refusal raises the chance by 30,
    // a moving platform sets it to 30.
    const std::vector<Step> steps = {{1, false, 30}, {31, false, 60}, {60, true, 30}, {30, true, 30}, {99, false, 60}};
    // One generator runs all steps, so the chance carries over. A draw equal to the chance moves:
    // 31 against 30 is refused and raises it to 60, then 60 against 60 moves and sets it back to
    // 30.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.r);
        EXPECT_EQ(gen.IsProbabilityMovingNote(s.r), s.moving);
        EXPECT_FLOAT_EQ(gen.movingChance, s.chanceAfter);
    }
    // A new generator, since the chance in the one above has already been raised.
    LevelGenerator first({}, 0, Seeded(3));
    EXPECT_TRUE(first.IsProbabilityMovingNote(0));

    // A failed gap test skips the chance step; TEST_MODE gives no moving platform.
    struct Gap {
        float after, before;
        bool testMode;
        bool moving;
        float chanceAfter;
    };
    // Both gaps must reach 0.5, and 0.5 itself passes. In TEST_MODE the chance still goes to 30,
    // so the chance step runs even though the answer is no.
    const std::vector<Gap> gaps = {
        {0.4f, 1.0f, false, false, 0}, {1.0f, 0.49f, false, false, 0},
        {0.5f, 0.5f, false, true, 30}, {0.5f, 0.5f, true, false, 30},
    };
    for (const auto& g : gaps) {
        SCOPED_TRACE(std::to_string(g.after) + " " + std::to_string(g.before) + (g.testMode ? " test" : ""));
        // The scripted draw of 0 passes even at the starting chance, which leaves the gaps and
        // TEST_MODE to decide.
        LevelGenerator one({}, 0, testing::Scripted({0}));
        GameConstants::TEST_MODE = g.testMode;
        EXPECT_EQ(one.IsPlatformMoving(g.after, g.before), g.moving);
        GameConstants::TEST_MODE = false;
        EXPECT_FLOAT_EQ(one.movingChance, g.chanceAfter);
    }
}

// The callbacks capture this and the round holds a pointer to cursors, so a Window must stay where
// it was built. The level is declared before the cursors because they are initialised from it.
struct Window {
    std::unique_ptr<PadLeapsLevelLoader> level;
    PadLeapsNoteCursors cursors;
    float now = 0.0f, ballZ = 0.0f, speed = 15.0f;
    std::unique_ptr<LevelGenerator> gen;

    explicit Window(const std::string& text, RandomRange random = Seeded(5))
        : level(PadLeapsLevelLoader::FromText("s", text)), cursors(level.get()) {
        LevelGenerator::Round r;
        r.cursors = &cursors;
        r.musicTime = [this] { return now; };
        r.ballZ = [this] { return ballZ; };
        r.ballSpeed = [this] { return speed; };
        gen = std::make_unique<LevelGenerator>(r, 0, std::move(random));
        // The reset comes before Init, because Init takes notes through these cursors and marks
        // them used.
        cursors.resetData();
        gen->Init();
    }
};

TEST(LevelGenerator, WindowTimesPlacesAndTrailingPlatform) {
    Window w(LevelText({{1.0f, 0}, {1.1f, 1}, {1.2f, 2}, {2.0f, 3}, {1.5f, 0, false}}));
    // 1.1 is closer than MIN_PLATFORM_GAP to 1.0: skipped (and consumed).
    ASSERT_EQ(w.gen->Count(), 4u);
    // The start platform at 0 has no note. The 1.5 s note is not a player note and gets no
    // platform, so three of the five notes remain.
    const std::vector<float> times = {0.0f, 1.0f, 1.2f, 2.0f};
    for (size_t i = 0; i < times.size(); ++i) {
        const Platform* p = w.gen->GetSpecificPlatform(i);
        EXPECT_FLOAT_EQ(p->timePlay, times[i]);
        // With clock and ball at 0, the note at 1.2 s stands at (1.2 + 0.2) * 15 = 21.
        EXPECT_FLOAT_EQ(p->z, (times[i] + 0.2f) * 15.0f);
        EXPECT_FLOAT_EQ(p->x, LevelGenerator::laneX[static_cast<size_t>(p->currentLane)]);
        EXPECT_EQ(p->noteData == nullptr, i == 0);
    }
    EXPECT_TRUE(w.level->At(1)->used);
    EXPECT_EQ(w.gen->GetSpecificPlatform(4), nullptr);

    // After the last note: the next platform is 30 s on and has no note.
    w.now = 1.0f;
    w.ballZ = 3.0f;
    // Drops the oldest platform and adds one at the far end, so the count stays at 4 and the
    // returned target is index 1, not the platform just added.
    const Platform* target = w.gen->GetNextPlatform();
    ASSERT_EQ(w.gen->Count(), 4u);
    EXPECT_EQ(target, w.gen->GetSpecificPlatform(1));
    EXPECT_FLOAT_EQ(target->timePlay, 1.2f);
    const Platform* last = w.gen->GetSpecificPlatform(3);
    EXPECT_EQ(last->noteData, nullptr);
    EXPECT_FLOAT_EQ(last->timePlay, 32.0f);
    // Placed relative to the clock and the ball: 31.2 * 15 + 3 = 471.
    EXPECT_FLOAT_EQ(last->z, (32.0f - 1.0f + 0.2f) * 15.0f + 3.0f);
    EXPECT_TRUE(last->active);
    // A new platform starts active; this call is what switches off the one far ahead.
    w.gen->UpdateVisibility();
    EXPECT_FALSE(last->active);
    EXPECT_TRUE(w.gen->GetSpecificPlatform(1)->active);
}

TEST(LevelGenerator, EveryOtherNoteWhenNotesAreCloseAndPoolsAreReused) {
    std::vector<testing::NoteSpec> notes;
    for (int i = 0; i < 400; ++i) notes.push_back({1.0f + 0.1f * static_cast<float>(i), i % 4});
    Window w(LevelText(notes));
    // Starts at 2 because the step from the start platform to the first note is a whole second.
    for (size_t i = 2; i < w.gen->Count(); ++i)
        EXPECT_NEAR(w.gen->GetSpecificPlatform(i)->timePlay - w.gen->GetSpecificPlatform(i - 1)->timePlay, 0.2f, 1e-4f);
    // Using every other note, 400 notes give about 200 platforms, so 300 steps also run well into
    // the trailing ones.
    for (int i = 0; i < 300; ++i) ASSERT_NE(w.gen->GetNextPlatform(), nullptr);
    EXPECT_EQ(w.gen->Count(), 7u);
    // Without reuse, the number created would grow with the 300 steps instead of staying near the
    // window size.
    EXPECT_LE(w.gen->platformPool.Created() + w.gen->movingPlatformPool.Created(), 2 * w.gen->platformsDrawn);
}

TEST(LevelGenerator, EmptyLevelHasOnlyTheStartPlatform) {
    Window w(LevelText({}));
    EXPECT_EQ(w.gen->Count(), 1u);
    EXPECT_EQ(w.gen->GetSpecificPlatform(1), nullptr);
    EXPECT_NE(w.gen->GetNextPlatform(), nullptr);  // a trailing platform to hop to, never a crash
}

}  // namespace
}  // namespace nf::padleaps
