// Health bar: full health from the stage and the booster, increases and decreases with their
// clamps and the death event, icons by the share of health left, the drawn values.
#include <gtest/gtest.h>

#include <cmath>

#include "box_test_support.hpp"
#include "engine/tween/tween.hpp"

namespace {

using nf::HealthBar;
using nf::testing::RoundFixture;

// Checks how HealthBar sets, changes and shows the player's health. Reset derives the full value
// from the stage and the booster and starts at half of it; later changes clamp the value, pick the
// icons and start tweens, and a Decrease that ends at zero raises onDie. Most tests work on a
// fresh RoundFixture, whose bar starts at 15 of 30.
TEST(HealthReset, FullHealthFromStageAndBooster) {
    struct Case {
        int maxHealth;
        float boost;
        float full, start;
    };
    // A stage maximum of zero or less falls back to 30, and the booster multiplies the result: 40
    // x 2 gives 80, starting at 40. A maximum of 1 starts at 0.5, so the half isn't rounded.
    const Case cases[] = {{0, 1.0f, 30.0f, 15.0f}, {0, 2.0f, 60.0f, 30.0f}, {-5, 1.0f, 30.0f, 15.0f},
                          {1, 1.0f, 1.0f, 0.5f}, {40, 2.0f, 80.0f, 40.0f}};
    for (const Case& c : cases) {
        RoundFixture f;
        f.map->maxHealth = c.maxHealth;
        f.round->boostHealth = c.boost;
        f.bar->Reset(f.map);
        EXPECT_FLOAT_EQ(f.bar->MAX_HEALTH, c.full) << c.maxHealth << " x" << c.boost;
        EXPECT_FLOAT_EQ(f.bar->currentHealth, c.start);
    }
}

TEST(HealthChange, IncreaseDecreaseAndTheirClamps) {
    enum Op { Inc, Dec, DecMin, Set, Refill };
    struct Case {
        const char* name;
        float start;
        Op op;
        float units;
        int minimum;
        float expect;
        int deaths;
    };
    // A unit of Decrease costs two points and a unit of Increase gives one: 15 - 2.5 x 2 = 10, but
    // 10 + 3 = 13. SetPlayerHealth may reach zero without raising onDie.
    const Case cases[] = {
        {"half units count", 15, Dec, 2.5f, 0, 10, 0},
        {"decrease to zero dies", 2, Dec, 1, 0, 0, 1},
        {"decrease below zero clamps and dies", 1, Dec, 5, 0, 0, 1},
        {"already empty dies again", 0, Dec, 1, 0, 0, 1},
        {"minimum one never dies", 2, DecMin, 10, 1, 1, 0},
        {"minimum zero can die", 2, DecMin, 10, 0, 0, 1},
        {"minimum above full is capped at full", 30, DecMin, 1, 50, 30, 0},
        {"increase clamps at full", 30, Inc, 3, 0, 30, 0},
        {"increase", 10, Inc, 3, 0, 13, 0},
        {"set clamps", 10, Set, 99, 0, 30, 0},
        {"set below zero", 10, Set, -4, 0, 0, 0},
        {"refill", 3, Refill, 0, 0, 30, 0},
    };
    for (const Case& c : cases) {
        RoundFixture f;
        int deaths = 0;
        f.bar->onDie.AddListener([&] { ++deaths; });
        // Written straight to the field, so each case starts at its exact value without going
        // through the clamps.
        f.bar->currentHealth = c.start;
        switch (c.op) {
            // The table holds units as float for the fractional decreases; the cast loses nothing
            // on the 3 used here.
            case Inc: f.bar->Increase(static_cast<int>(c.units)); break;
            case Dec: f.bar->Decrease(c.units); break;
            case DecMin: f.bar->Decrease(c.units, c.minimum); break;
            case Set: f.bar->SetPlayerHealth(c.units); break;
            case Refill: f.bar->RefillFull(); break;
        }
        EXPECT_FLOAT_EQ(f.bar->currentHealth, c.expect) << c.name;
        EXPECT_EQ(deaths, c.deaths) << c.name;
    }
}

TEST(HealthIcons, ShareOfHealthPicksTheIcons) {
    struct Case {
        float health;
        const char* mine;
        const char* theirs;
    };
    // Both limits are inclusive. Of 30, a quarter is 7.5 and already shows "me-die"; three
    // quarters is 22.5 and already shows "op-die".
    const Case cases[] = {{7.5f, "me-die", "op"}, {7.0f, "me-die", "op"}, {7.6f, "me", "op"},
                          {22.4f, "me", "op"},    {22.5f, "me", "op-die"}, {30.0f, "me", "op-die"}};
    for (const Case& c : cases) {
        RoundFixture f;
        f.bar->SetPlayerHealth(c.health);
        EXPECT_EQ(f.bar->myIconSprite, c.mine) << c.health;
        EXPECT_EQ(f.bar->opIconSprite, c.theirs) << c.health;
    }
}

TEST(HealthIcons, AbsentSpriteKeepsTheIcon) {
    RoundFixture f;
    f.bar->SetPlayerHealth(15.0f);
    // With no losing sprite to switch to, 1 of 30 must leave the icon as it was instead of
    // blanking it.
    f.me->iconDie.clear();
    f.bar->SetPlayerHealth(1.0f);
    EXPECT_EQ(f.bar->myIconSprite, "me");
    EXPECT_EQ(f.bar->opIconSprite, "op");
}

TEST(HealthDraw, FillAndSliderTweenTowardsTheShareLost) {
    RoundFixture f;
    f.h.Step(40);   // the Reset's tweens settle: half lost
    EXPECT_NEAR(f.bar->fillAmount, 0.5f, 1e-5f);
    f.bar->Decrease(3.0f);   // 15 - 6 = 9 left of 30
    // The text changes at once, before any frame; only the fill and the slider are tweened.
    EXPECT_EQ(f.bar->healthText, "9");
    f.h.Step(3);
    // Three frames in, the fill must lie strictly between the old share lost, 0.5, and the new
    // one, 21 / 30 = 0.7.
    EXPECT_GT(f.bar->fillAmount, 0.5f);
    EXPECT_LT(f.bar->fillAmount, 0.7f);
    f.h.Step(40);
    EXPECT_NEAR(f.bar->fillAmount, 0.7f, 1e-5f);
    // The slider shows the share left, 9 / 30, the complement of the fill.
    EXPECT_NEAR(f.bar->sliderValue, 0.3f, 1e-5f);
    f.bar->Decrease(1.25f);
    // 9 - 1.25 x 2 = 6.5: a fraction is shown, while whole values such as "9" have no decimals.
    EXPECT_EQ(f.bar->healthText, "6.5");
}

TEST(HealthDraw, IncreaseAtFullStillRedraws) {
    RoundFixture f;
    f.bar->RefillFull();
    // Health can't rise above full, so an emptied text is what reveals that the bar was drawn
    // again.
    f.bar->healthText.clear();
    f.bar->Increase(1);
    EXPECT_FLOAT_EQ(f.bar->currentHealth, 30.0f);
    EXPECT_EQ(f.bar->healthText, "30");
    EXPECT_TRUE(nf::Tweens::IsTweeningId(f.bar->TweenId()));
}

TEST(HealthDraw, BeforeAnyResetNothingIsNotANumber) {
    nf::HeadlessHarness h;
    HealthBar* bar = nf::SceneObject::Create("Bar")->AddComponent<HealthBar>();
    // This bar has had no Reset and no stage; dividing by a full health of zero would surface
    // below as a value that isn't finite.
    bar->UpdateBar();
    h.Step(40);
    EXPECT_TRUE(std::isfinite(bar->fillAmount));
    EXPECT_TRUE(std::isfinite(bar->sliderValue));
    EXPECT_EQ(bar->healthText, "30");
}

TEST(HealthEvents, ListenerRemovedWhileRaised) {
    RoundFixture f;
    int calls = 0;
    // Declared ahead of the first listener, which captures it by reference and reads it only when
    // the event is raised, after the id has been assigned.
    nf::HealthEvent::Id second = 0;
    f.bar->onDie.AddListener([&] {
        ++calls;
        f.bar->onDie.RemoveListener(second);
    });
    second = f.bar->onDie.AddListener([&] { ++calls; });
    // Brings health to zero without raising the event, so the calls counted come from the two
    // decreases.
    f.bar->SetPlayerHealth(0.0f);
    f.bar->Decrease(1.0f);   // both listeners were listed when it was raised
    f.bar->Decrease(1.0f);
    // Two calls from the first raise and one from the second. By then the second listener is gone,
    // and removing its id again changes nothing.
    EXPECT_EQ(calls, 3);
}

}  // namespace
