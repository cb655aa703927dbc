// The shooting round: the gun list and its fallbacks, the sight tests with their margins,
// firing at a box, a lifted finger releasing every hold, no gun meaning no shots, the
// progression key and the way back to the shooting list.
#include <algorithm>

#include "engine/core/log.hpp"
#include "foundation/game_constants.hpp"
#include "mode_round_fixture.hpp"
#include "modes/shooting/shotting_game_controller.hpp"
#include "progression/gun_controller.hpp"

namespace nf::test {
namespace {

// Loads a chart in the shooting mode, steps until the round plays, waits for a box and moves the
// gun's sight onto it by hand. The tests then call the controller's sight, fire and release
// methods directly instead of feeding pointer input, so aiming and firing are checked without
// depending on screen coordinates.
class ShootingRoundTest : public ModeRoundTest {
protected:
    ShottingGameController& LoadRound(const music::LevelData& chart) {
        auto& r = Load<ShottingGameController>(GameMode::FreePlayShottingGame, chart);
        StepUntilPlaying();
        // EXPECT and not ASSERT, because a gtest ASSERT can only return from a void function and
        // this one returns a reference.
        EXPECT_TRUE(r.isPlaying());
        return r;
    }
    // Puts the sight on a box: x on its column, y its world y + dy.
    void Aim(ShottingGameController& r, BoxBase& b, float dx, float dy) {
        // The offset is taken from the box's position at this moment. Boxes move as frames pass,
        // so callers must test or fire before the next step.
        Transform* s = r.gun->gunSightTrans.get();
        const glm::vec3 p = b.transform()->position();
        s->SetPosition({p.x + dx, p.y + dy, s->position().z});
    }
    // Returns null when StepUntil gives up before a box appears, which is why callers assert on
    // the result before using it.
    BoxBase* FirstBox() {
        BoxBase* found = nullptr;
        StepUntil([&] {
            auto all = ActiveBoxes();
            return (found = all.empty() ? nullptr : all.front()) != nullptr;
        });
        return found;
    }
};

TEST_F(ShootingRoundTest, GunsConfigGivesTheGunOfAnIdElseTheFirstAndRefusesMalformedLists) {
    struct Case {
        const char* text;
        size_t guns;
        const char* logged;
    };
    // A bad entry costs only itself: of the four in the second row, the number, the path that is
    // no gun and the unknown gun are dropped and one gun is left. When the list itself is missing,
    // of the wrong type or unreadable, the result is an empty config and a logged reason.
    const Case cases[] = {
        {R"({"listGuns": ["Guns/gun-1", "Guns/gun-2"]})", 2, nullptr},
        {R"({"listGuns": ["Guns/gun-1", 7, "maps/default", "Guns/none"]})", 1, "T: listGuns[1]: expected a template path"},
        {R"({"listGuns": "Guns/gun-1"})", 0, "T: \"listGuns\" must be a list"},
        {R"({"listGuns": [)", 0, "T: malformed JSON"},
        {R"([])", 0, "T: \"listGuns\" must be a list"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const GunsConfig g = GunsConfig::FromJsonText(c.text, "T");
        EXPECT_EQ(g.listGuns.size(), c.guns) << c.text;
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.text;
        }
    }
    const GunsConfig two = GunsConfig::FromJsonText(R"({"listGuns": ["Guns/gun-1", "Guns/gun-2"]})", "T");
    EXPECT_EQ(two.GetGunByID("gun-2")->GetComponent<GunController>()->gunID, "gun-2");
    // An unknown id falls back to the first gun. An empty config has no first gun, so the lookup
    // below gives null and callers must be ready for it.
    EXPECT_EQ(two.GetGunByID("no-such-gun")->GetComponent<GunController>()->gunID, "gun-1");
    EXPECT_EQ(GunsConfig{}.GetGunByID("gun-1"), nullptr);
}

TEST(ShootingMarginTest, TheNearMarginGrowsWithSpeedAndIsCappedAtOne) {
    struct Case {
        float speed, divisor, margin;
    };
    // The margin is 0.3 * speed / divisor, at most 1: 12.5 / 6.25 doubles it to 0.6, and 25 / 6.25
    // would give 1.2 and is cut to 1. A divisor of zero or below must not produce an infinite or
    // negative margin; at speed 6.25 those rows give the plain 0.3.
    const Case cases[] = {{6.25f, 6.25f, 0.3f}, {12.5f, 6.25f, 0.6f}, {25.0f, 6.25f, 1.0f}, {60.0f, 6.25f, 1.0f},
                          {6.25f, 0.0f, 0.3f},  {6.25f, -5.0f, 0.3f}, {0.0f, 6.25f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ShottingGameController::NearSightMargin(0.3f, c.speed, c.divisor), c.margin)
            << c.speed << " / " << c.divisor;
}

TEST_F(ShootingRoundTest, TheGunIsPlacedOnTheTapLineAndTheSightTestsHaveTheirBounds) {
    auto& r = LoadRound(ModeChart({{2.0f, 1, 0.0f, true}}));
    EXPECT_EQ(LevelController::ins()->gameMode, GameMode::FreePlayShottingGame);
    EXPECT_FLOAT_EQ(r.tapAreaY, -2.2f);
    ASSERT_TRUE(r.gun);
    EXPECT_EQ(r.gun->gunID, "gun-1");   // the profile's default gun
    EXPECT_NEAR(r.gun->gunSightTrans->position().y, r.tTapArea->position().y, 1e-4f);
    BoxBase* b = FirstBox();
    ASSERT_NE(b, nullptr);
    const float a = r.NearSightMargin();
    // Ties the round's own margin to its box speed over the base speed. The rows below are built
    // from this value, so a wrong one would shift their bounds unnoticed.
    ASSERT_NEAR(a, 0.3f * r.boxSpeed / GameConstants::BOX_SPEED_BASE, 1e-5f);
    struct Case {
        float dx, dy;
        bool under, near;
    };
    // Under: x within 0.79, y from h below to max(h, sizeY) above; near: 0.79 + a wide,
    // from a below to max(a, sizeY) above.
    const float top = std::max(0.8f, b->sizeY), nearTop = std::max(a, b->sizeY);
    // Neither test contains the other. At 0.80 sideways the box is near but no longer under, as
    // near is wider by the margin; at 0.8 below it is under but not near, as near reaches down
    // only by the margin. For the two upper rows the near answer depends on the box's height, so
    // it is worked out here instead of written as a constant.
    const Case cases[] = {
        {0.79f, 0.0f, true, true},       {0.80f, 0.0f, false, true},        {0.79f + a + 0.01f, 0.0f, false, false},
        {0.0f, -0.8f, true, false},      {0.0f, -0.81f, false, false},      {0.0f, -a, true, true},
        {0.0f, top, true, top <= nearTop}, {0.0f, top + 0.01f, false, top + 0.01f <= nearTop},
    };
    // No frame is stepped inside this loop, so the box and the bounds computed above stay valid
    // for each row.
    for (const Case& c : cases) {
        Aim(r, *b, c.dx, c.dy);
        EXPECT_EQ(r.IsBoxUnderSight(*b), c.under) << c.dx << " " << c.dy;
        EXPECT_EQ(r.IsBoxNearSight(*b), c.near) << c.dx << " " << c.dy;
    }
}

// The second note has a length of 2, which makes it the long box; the first is a plain tap.
TEST_F(ShootingRoundTest, AHeldFingerShootsTheBoxUnderTheSightAndALiftReleasesEveryHold) {
    auto& r = LoadRound(ModeChart({{2.0f, 1, 0.0f, true}, {4.0f, 2, 2.0f, true}}));
    BoxBase* b = FirstBox();
    ASSERT_NE(b, nullptr);
    Aim(r, *b, 0.0f, 0.0f);
    r.FireAtBoxes();
    EXPECT_TRUE(b->isTouched);
    EXPECT_EQ(r.gun->shotCount, 1);
    // A long box under the sight is held and loops the shot; the finger lifts: all released.
    BoxBase* hold = nullptr;
    // Waits for the long box by type, since other boxes may be active too.
    ASSERT_TRUE(StepUntil([&] {
        for (BoxBase* x : ActiveBoxes())
            if (x->IsLongNote()) hold = x;
        return hold != nullptr;
    }));
    Aim(r, *hold, 0.0f, 0.0f);
    r.FireAtBoxes();
    EXPECT_TRUE(hold->isTouched);
    EXPECT_TRUE(r.gun->isLoopShooting);
    // Called directly in place of lifting a finger. Both sides must end together: the box's hold
    // is closed and the gun stops its looping shot, or it would go on firing with no finger down.
    r.ReleaseHeldLongBoxes();
    EXPECT_TRUE(hold->isTouchEnded);
    EXPECT_FALSE(r.gun->isLoopShooting);
}

TEST_F(ShootingRoundTest, WithoutAGunFiringDoesNothing) {
    auto& r = LoadRound(ModeChart({{2.0f, 1, 0.0f, true}}));
    BoxBase* b = FirstBox();
    ASSERT_NE(b, nullptr);
    // The step lets the destruction take effect, after which the round's reference to the gun
    // reads as empty. Aim can't be used from here on, because it goes through that gun.
    Destroy(r.gun->gameObject());
    h->Step(1);
    ASSERT_FALSE(r.gun);
    // Both calls must cope with the missing gun. The box staying untouched shows that firing was
    // skipped, not merely that it did not crash.
    r.FireAtBoxes();
    r.ReleaseHeldLongBoxes();
    EXPECT_FALSE(b->isTouched);
}

TEST_F(ShootingRoundTest, ReportsUnderItsKeyAndGoesBackToTheShootingList) {
    auto& r = LoadRound(ModeChart({{2.0f, 1, 0.0f, true}}));
    EXPECT_EQ(progress->kind, "start");
    EXPECT_EQ(progress->name, "shooting_song_index_0");
    // Set to a value first, so that the check for an empty id proves that going home clears it.
    LevelController::ins()->eventId = "some-event";
    r.GoToHome();
    // The list scene is not expected at once; the test steps on until it is active, with 180 as
    // the limit.
    EXPECT_TRUE(StepUntil([&] { return SceneManager::activeSceneName() == "LevelSelectShottingGame"; }, 180));
    EXPECT_TRUE(LevelController::ins()->eventId.empty());
}

}  // namespace
}  // namespace nf::test
