// The hopping ball: the arc, the drag, landings and misses, the pause rewind and the guards
// against an empty level, a zero speed and a ray that misses the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "modes/pad_leaps/pad_leaps_scoring.hpp"
#include "modes/pad_leaps/player.hpp"
#include "pad_leaps_test_levels.hpp"
#include "pad_leaps_test_round.hpp"

namespace nf::padleaps {
namespace {

using testing::LevelText;
using testing::RecordingRound;

// The rows fit a peak of half the hop's distance, capped at 4: a distance of 6 peaks at 3, while
// 10 would give 5 and is held at 4. Progress 0 and 1 are the two platforms, where the height must
// come back to 0. The last row sits a quarter of the way along: 2 * cos(-45 degrees) is about
// 1.41, so the arc is a cosine centred on mid-hop and not a straight ramp.
TEST(Player, ArcHeightIsClampedToFour) {
    struct Case {
        float progress, jump, distance, height;
    };
    const std::vector<Case> cases = {
        {0.5f, 5.0f, 10.0f, 4.0f}, {0.5f, 5.0f, 6.0f, 3.0f}, {0.0f, 5.0f, 10.0f, 0.0f}, {1.0f, 5.0f, 10.0f, 0.0f},
        {0.25f, 5.0f, 4.0f, 2.0f * std::cos(-0.25f * 3.14159265f)},
    };
    for (const auto& c : cases) EXPECT_NEAR(Player::HopHeight(c.progress, c.jump, c.distance), c.height, 1e-5f);
}

TEST(Player, LandingScoreTable) {
    struct Case {
        float d;
        int points;
        TouchJudgement j;
    };
    const std::vector<Case> cases = {
        {0.0f, 4, TouchJudgement::PERFECT}, {0.6f, 4, TouchJudgement::PERFECT}, {0.61f, 3, TouchJudgement::GOOD},
        {0.8f, 3, TouchJudgement::GOOD},    {1.2f, 2, TouchJudgement::COOL},    {1.21f, 1, TouchJudgement::BAD},
        {NAN, 1, TouchJudgement::BAD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(ScoreLanding(c.d).points, c.points);
        EXPECT_EQ(ScoreLanding(c.d).judgement, c.j);
    }
}

// A ball over a level, with the generator's window drawn.
struct Ball {
    // The order of these members matters. Members are built in the order declared, so level exists
    // before cursors takes its pointer, and destroyed in reverse, so player goes before the
    // generator and the round it was given.
    RecordingRound round;
    std::unique_ptr<PadLeapsLevelLoader> level;
    PadLeapsNoteCursors cursors;
    // The music time the generator reads. No test here changes it, so it stays 0 while the ball is
    // moved by its own updates or by hand.
    float now = 0.0f;
    std::unique_ptr<LevelGenerator> gen;
    std::unique_ptr<Player> player;

    // The lambdas below capture this, so a Ball has to stay at the address where it was built.
    explicit Ball(const std::string& text) : level(PadLeapsLevelLoader::FromText("s", text)), cursors(level.get()) {
        LevelGenerator::Round r;
        r.cursors = &cursors;
        r.musicTime = [this] { return now; };
        // The player needs the generator in its constructor, so the generator comes first and may
        // ask for the ball before there is one. Until then these two answer with z 0 and the speed
        // of 15 that the player is given below.
        r.ballZ = [this] { return player ? player->position.z : 0.0f; };
        r.ballSpeed = [this] { return player ? player->SpeedMoving : 15.0f; };
        // The fixed seed repeats the same random draws from run to run, so a failing case can be
        // reproduced.
        gen = std::make_unique<LevelGenerator>(r, 0, testing::Seeded(9));
        player = std::make_unique<Player>(round, *gen);
        player->SpeedMoving = 15.0f;
        // The cursors are rewound before Init draws the window from them, and the player is reset
        // only once that window exists. The 2.7 is the drag scale: a finger moved by 1 shifts the
        // ball by 2.7.
        cursors.resetData();
        gen->Init();
        player->Reset();
        player->StartMoving(2.7f);
    }
    // Takes hold of platforms 0 and 1 (the ball's first two frames).
    void Arm() {
        // The time step is zero, so the ball gets its platforms without being asked to travel;
        // tests then place it by hand.
        player->Update(0.0f, {});
        player->Update(0.0f, {});
    }
};

TEST(Player, DragFollowsTheFingerScaledAndClamped) {
    struct Case {
        float drag, offset;
    };
    // Offsets are drag times 2.7, limited to 5 on either side: 3 would give 8.1 and becomes 5, -4
    // would give -10.8 and becomes -5.
    for (const Case& c : std::vector<Case>{{1.0f, 2.7f}, {3.0f, 5.0f}, {-1.0f, -2.7f}, {-4.0f, -5.0f}}) {
        SCOPED_TRACE(c.drag);
        // The first note is at 10 s and the run lasts about one second, so no landing gets in the
        // way of the drag.
        Ball b(LevelText({{10.0f, 0}, {20.0f, 1}}));
        // The press lands at x = 0.5, not 0, which shows that the drag is measured from the press
        // point and not from the middle of the ground.
        b.player->Update(1.0f / 60, {true, false, glm::vec3(0.5f, 0, 0)});
        // Sixty frames let the smoothing settle. With 0.4 of the gap closed per frame, 0.6 to the
        // power 60 remains, far below the tolerance.
        for (int i = 0; i < 60; ++i) b.player->Update(1.0f / 60, {false, false, glm::vec3(0.5f + c.drag, 0, 0)});
        EXPECT_NEAR(b.player->lateralOffset, c.offset, 1e-3f);
        // A ray that misses the ground keeps the offset.
        b.player->Update(1.0f / 60, {false, false, std::nullopt});
        EXPECT_NEAR(b.player->lateralOffset, c.offset, 1e-3f);
        // A new press starts from a drag of zero.
        b.player->Update(1.0f / 60, {true, false, glm::vec3(3.0f, 0, 0)});
        EXPECT_LT(std::fabs(b.player->lateralOffset), std::fabs(c.offset));
    }
}

// For the rates to agree, two steps of 1/120 s must leave the same share of the gap as one step of
// 1/60 s, namely 0.6. A fixed factor per frame would make the ball follow faster on quicker
// displays.
TEST(Player, DragSmoothingDoesNotDependOnTheFrameRate) {
    EXPECT_NEAR(Player::DragSmoothing(1.0f / 60), 0.4f, 1e-5f);
    EXPECT_EQ(Player::DragSmoothing(0.0f), 0.0f);
    std::vector<float> after;
    for (float fps : {30.0f, 60.0f, 120.0f}) {
        Ball b(LevelText({{10.0f, 0}, {20.0f, 1}}));
        b.player->Update(1.0f / fps, {true, false, glm::vec3(0)});
        // A tenth of a second is 3, 6 or 12 frames. The run is kept this short on purpose: after 6
        // frames about 0.6^6 = 0.047 of the gap is still open, whereas a longer run would settle
        // at 2.7 for any factor and the comparison would prove nothing.
        for (int i = 0; i < static_cast<int>(fps * 0.1f); ++i)
            b.player->Update(1.0f / fps, {false, false, glm::vec3(1, 0, 0)});
        after.push_back(b.player->lateralOffset);
    }
    EXPECT_NEAR(after[0], after[1], 0.05f);
    EXPECT_NEAR(after[2], after[1], 0.05f);
}

TEST(Player, LandingDistanceFiresPerfectOnlyBelowTheLimit) {
    // The ball comes down at height 0; the platform's raised point is y + 0.3 above it.
    struct Case {
        float platformY;
        int perfects;
        int points;
    };
    // With x and z matched, only the height is left: 0.29 + 0.3 = 0.59 is a perfect, 0.3 + 0.3 =
    // 0.6 still scores 4 points but fires no perfect, and 0.5 + 0.3 = 0.8 scores 3. The perfect
    // effect therefore uses a strict limit where the score table uses an inclusive one.
    for (const Case& c : std::vector<Case>{{0.29f, 1, 4}, {0.3f, 0, 4}, {0.5f, 0, 3}}) {
        SCOPED_TRACE(c.platformY);
        Ball b(LevelText({{1.0f, 2}, {2.0f, 2}}));
        b.Arm();
        Platform* to = b.player->toPlatform;
        to->y = c.platformY;
        // Putting the ball on the platform's x and z completes the hop, so the next update lands
        // it even with a time step of zero.
        b.player->lateralOffset = to->x;
        b.player->position.z = to->z;
        b.player->Update(0.0f, {});
        EXPECT_EQ(to->hits, 1);
        EXPECT_EQ(to->perfects, c.perfects);
        ASSERT_EQ(b.round.scoredDistances.size(), 1u);
        EXPECT_EQ(ScoreLanding(b.round.scoredDistances[0]).points, c.points);
        EXPECT_EQ(b.round.calls, std::vector<std::string>{"Sing 2 player"});
        EXPECT_FLOAT_EQ(b.round.health, 1.0f);
        // The landed platform becomes the start of the next hop.
        EXPECT_EQ(b.player->fromPlatform, to);
    }
}

TEST(Player, MissNamesTheMissedPlatformsNote) {
    Ball b(LevelText({{1.0f, 3}, {2.0f, 0}}));
    b.Arm();
    Platform* missed = b.player->toPlatform;
    // The side away from the platform is chosen because its lane depends on the random draw; 5 is
    // the furthest the drag can reach.
    b.player->lateralOffset = missed->x > 0.0f ? -5.0f : 5.0f;  // steered far off: a miss
    b.player->position.z = missed->z;
    b.player->Update(0.0f, {});
    EXPECT_EQ(missed->failBlinks, 1);
    // The lane is 3, from the platform just missed. An answer of 0 would mean the ball had already
    // moved on to the next note before reporting.
    EXPECT_EQ(b.round.missLanes, std::vector<int>{3});
    EXPECT_EQ(b.round.calls, std::vector<std::string>{"Miss 3 player"});
    EXPECT_EQ(b.player->misses, 1);
    EXPECT_EQ(b.player->landings, 0);
}

// The hold is spread over several platforms. Five landings produce just one start and one end, so
// the pieces between them count as landings but ask for no singing.
TEST(Player, LongNotePiecesSingStartNothingEnd) {
    Ball b(LevelText({{1.0f, 1, true, 1.0f}}));
    b.Arm();
    for (int i = 0; i < 5; ++i) {
        // Read afresh on each turn, since a landing replaces the target.
        Platform* to = b.player->toPlatform;
        b.player->lateralOffset = to->x;
        b.player->position.z = to->z;
        b.player->Update(0.0f, {});
    }
    EXPECT_EQ(b.round.calls, (std::vector<std::string>{"LongStart 1 player", "LongEnd 1 player"}));
    EXPECT_EQ(b.player->landings, 5);
}

TEST(Player, PauseRewindsToThePlatformLeft) {
    Ball b(LevelText({{1.0f, 0}, {2.0f, 3}, {3.0f, 1}}));
    b.Arm();
    Platform* first = b.player->toPlatform;
    b.player->lateralOffset = first->x;
    b.player->position.z = first->z;
    b.player->Update(0.0f, {});
    // At speed 15 this covers 4.5 units, too little to reach the note a full second later.
    b.player->Update(0.3f, {});  // mid-hop to the next one
    ASSERT_GT(b.player->position.z, first->z);
    b.player->Revive();
    EXPECT_FALSE(b.player->isMoving);
    EXPECT_FLOAT_EQ(b.player->position.z, first->z);
    EXPECT_FLOAT_EQ(b.player->lateralOffset, first->x);
    // The music is sent back to 1.0, the start time of the note on that platform, so ball and song
    // resume from the same point.
    EXPECT_EQ(b.round.musicTimes, std::vector<float>{1.0f});
}

TEST(Player, GuardsAgainstEmptyLevelsAndBadSpeeds) {
    {
        LogCapture log;
        Ball b(LevelText({}));
        for (int i = 0; i < 120; ++i) b.player->Update(1.0f / 60, {});
        // Counted over 120 frames: the message must come once and not on each update.
        EXPECT_EQ(log.count("no platform to hop to"), 1u);
        EXPECT_TRUE(b.round.calls.empty());
    }
    // Added to the speed of 15, these give 0, -15 and NaN. Such a result is refused and the old
    // speed kept.
    for (float offset : {-15.0f, -30.0f, NAN}) {
        LogCapture log;
        Ball b(LevelText({{1.0f, 0}}));
        b.player->ChangeSpeed(offset, 1.0f, 1.0f);
        EXPECT_FLOAT_EQ(b.player->SpeedMoving, 15.0f);
        EXPECT_TRUE(log.contains("ball speed"));
    }
    Ball b(LevelText({{1.0f, 0}}));
    b.player->ChangeSpeed(5.0f, 1.5f, 2.0f);
    // The offset is added before the factors apply: (15 + 5) * 1.5 * 2 = 60.
    EXPECT_FLOAT_EQ(b.player->SpeedMoving, 60.0f);
    // Two platforms at the same z: the hop is complete at once, never a division by zero.
    b.Arm();
    b.player->toPlatform->z = b.player->fromPlatform->z;
    b.player->position.z = b.player->fromPlatform->z;
    b.player->Update(0.0f, {});
    EXPECT_EQ(b.player->landings, 1);
    EXPECT_TRUE(std::isfinite(b.player->partLocal.y));
}

TEST(Player, StopMovingFliesOffUnderPhysics) {
    Ball b(LevelText({{2.0f, 0}}));
    b.Arm();
    // Ten frames bring the ball into the air, well ahead of the note at 2 s, so it is stopped in
    // mid-hop.
    for (int i = 0; i < 10; ++i) b.player->Update(1.0f / 60, {});
    b.player->StopMoving();
    EXPECT_FALSE(b.player->kinematic);
    // The ball leaves with its running speed as the length of its velocity, so letting go neither
    // brakes nor boosts it.
    EXPECT_NEAR(glm::length(b.player->velocity), 15.0f, 1e-3f);
    const float z = b.player->position.z;
    b.player->Update(0.1f, {});
    EXPECT_GT(b.player->position.z, z);
}

}  // namespace
}  // namespace nf::padleaps
