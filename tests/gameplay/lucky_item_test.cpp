// Lucky items: generation cap, score boost, real-time activation and the touch order.
#include <gtest/gtest.h>

#include "engine/core/harness.hpp"
#include "engine/core/time.hpp"
#include "gameplay/lucky_item_manager.hpp"

namespace nf::test {
namespace {

// Sets up a lucky item manager with a template item, and lets each test attach controllers with
// their own cap, chance, boost and duration. Requests and taps go mostly through the manager,
// which passes them on to the controllers in its list; some tests take items from a controller
// directly. Chances are 0 or 100, so no result depends on luck. Activation time follows the real
// clock, which the harness moves forward without running a frame.
class LuckyItemTest : public ::testing::Test {
protected:
    HeadlessHarness h;
    LuckyItemManager* manager = nullptr;
    SceneObject* prefab = nullptr;

    void SetUp() override {
        prefab = SceneObject::CreateTemplate("LuckyStarTemplate");
        prefab->AddComponent<LuckyItem>();
        manager = SceneObject::Create("LuckyItems")->AddComponent<LuckyItemManager>();
    }
    // A max of -1 means no cap, while 0 means no items at all. The controller must be added to the
    // manager's list here, as the tests empty that list to start a new case.
    LuckyItemController* AddController(LuckyItemType type, int max, int chance, float rate = 0.0f, float time = 5.0f) {
        auto* c = SceneObject::Create("Controller", manager->gameObject())->AddComponent<LuckyItemController>();
        c->itemInfo.type = type;
        c->itemInfo.numberItemMax = max;
        c->itemInfo.probabilityActive = chance;
        c->itemInfo.scoreBoostRate = rate;
        c->itemInfo.timeActivating = time;
        c->itemInfo.itemPrefab = Handle<SceneObject>(prefab);
        manager->luckyItemsController.emplace_back(c);
        return c;
    }
    // Returns the item it moved, so that making and placing can be one expression.
    static LuckyItem* At(LuckyItem* item, float x, float y) {
        item->transform()->SetPosition({x, y, 0.0f});
        return item;
    }
};

TEST_F(LuckyItemTest, GenerationStopsAtTheCapWhateverTheChance) {
    struct Case { int max, chance, requests, made; } cases[] = {
        {2, 100, 5, 2}, {-1, 100, 5, 5}, {3, 0, 5, 0}, {0, 100, 3, 0}};
    for (const Case& c : cases) {
        // Drops the controller of the previous case, so the requests reach just the new one.
        manager->luckyItemsController.clear();
        LuckyItemController* ctl = AddController(LuckyItemType::LuckyStar, c.max, c.chance);
        for (int i = 0; i < c.requests; ++i) manager->GenerateLuckyItem(LuckyItemType::LuckyStar);
        EXPECT_EQ(ctl->generatedCount, c.made) << c.max << " " << c.chance;
    }
    // Passes by returning normally, as there is nothing to read back for a type that has no
    // controller.
    manager->GenerateLuckyItem(LuckyItemType::LuckyStarItemBoost);   // no controller: nothing
}

TEST_F(LuckyItemTest, ScoreBoostAddsTheRatesOfActivatingItems) {
    LuckyItemController* a = AddController(LuckyItemType::LuckyStar, -1, 100, 0.5f);
    LuckyItemController* b = AddController(LuckyItemType::LuckyStarItemBoost, -1, 100, 1.0f);
    EXPECT_FLOAT_EQ(manager->GetScoreBoost(), 1.0f);
    a->GenerateItem()->OnActivate();
    b->GenerateItem()->OnActivate();
    // Rates are added to a base of 1: 1 + 0.5 + 1.0 = 2.5. Multiplying them would give 1.5 * 2.0 =
    // 3.0.
    EXPECT_FLOAT_EQ(manager->GetScoreBoost(), 2.5f);
}

TEST_F(LuckyItemTest, ActivationRunsInRealTimeThroughAPause) {
    LuckyItemController* c = AddController(LuckyItemType::LuckyStar, -1, 100, 1.0f, 2.0f);
    c->itemInfo.isNotLoseHPWhenMissNote = true;
    LuckyItem* item = At(c->GenerateItem(), 0.0f, 0.0f);
    // The tap is half a unit off the item's centre on both axes and still counts.
    EXPECT_TRUE(manager->HandleTouch(0.5f, 0.5f, 0.0f, false));
    EXPECT_TRUE(manager->IsNotLoseHpWhenMissNote());
    const float scale = Time::timeScale;
    // The time scale is global, so it is saved and put back. At zero, an activation counted in
    // game time would never end.
    Time::timeScale = 0.0f;            // the round pauses
    h.AdvanceRealTime(3.0);            // longer than the activation
    Time::timeScale = scale;           // resume
    // No frame has run since the clock moved, so this answer comes from the time itself. The
    // activated flag is cleared later, by the step at the end.
    EXPECT_FALSE(item->IsActivating());
    EXPECT_FALSE(manager->IsNotLoseHpWhenMissNote());
    EXPECT_FLOAT_EQ(manager->GetScoreBoost(), 1.0f);
    h.Step();
    EXPECT_FALSE(item->activated);
}

TEST_F(LuckyItemTest, OneTapActivatesOneItemInAStrictOrder) {
    // The last column is the index of the item that must win. The tap hits both items, so the
    // outcome rests on height and, at equal height, on which was made first.
    struct Case { const char* name; float y1, y2; bool upward; int want; } cases[] = {
        {"lower first", 1.0f, 0.5f, false, 1},
        {"higher first going up", 1.0f, 0.5f, true, 0},
        {"same height: first made", 0.5f, 0.5f, false, 0},
        {"same height going up: first made", 0.5f, 0.5f, true, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        manager->luckyItemsController.clear();
        LuckyItemController* c = AddController(LuckyItemType::LuckyStar, -1, 100);
        // A braced list is evaluated from left to right, so items[0] is always the one made first.
        // The cases with equal heights depend on that.
        LuckyItem* items[] = {At(c->GenerateItem(), 0.0f, k.y1), At(c->GenerateItem(), 0.0f, k.y2)};
        EXPECT_TRUE(manager->HandleTouch(0.0f, 0.0f, 0.0f, k.upward));
        EXPECT_TRUE(items[k.want]->activated);
        EXPECT_FALSE(items[1 - k.want]->activated);
    }
    EXPECT_FALSE(manager->HandleTouch(50.0f, 0.0f, 0.0f, false)) << "a tap on no item falls through";
}

TEST_F(LuckyItemTest, AnItemIsReusedOnlyWhenNeitherStartedNorActivating) {
    LuckyItemController* c = AddController(LuckyItemType::LuckyStar, -1, 100);
    LuckyItem* first = c->GenerateItem();
    LuckyItem* second = c->GenerateItem();
    EXPECT_NE(first, second);
    first->End();
    // The second item has been handed out but never activated, and it is still not free; the first
    // is free again because End was called on it.
    EXPECT_EQ(c->GenerateItem(), first);
    // Two entries after three requests show that the third one created nothing.
    EXPECT_EQ(c->items.size(), 2u);
}

}  // namespace
}  // namespace nf::test
