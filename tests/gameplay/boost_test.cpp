// Boosters: factors, the replay offer's candidates and draw, and the booster button.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/harness.hpp"
#include "engine/core/process_state.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/graphic.hpp"
#include "gameplay/boost_effect_state.hpp"
#include "services/ads_manager.hpp"

namespace nf::test {
namespace {

using BT = BoostType;
using BES = BoostEffectState;

// The boost flags and the installed adverts manager are static, so they outlast a test; the state
// is reset on both sides of each one.
class BoostTest : public ::testing::Test {
protected:
    void SetUp() override { ProcessState::ResetAll(); }
    void TearDown() override {
        // Takes out the scripted adverts a test may have installed, so that no later test reaches
        // them.
        AdsManager::SetInstance(nullptr);
        ProcessState::ResetAll();
    }
};

TEST_F(BoostTest, SpeedAndHealthFactors) {
    // The speed factors multiply when both are active: 0.8 x 2.0 = 1.6. Health has its own factor
    // and leaves speed alone.
    struct Case { bool down, up, health; float speed, hp; } cases[] = {
        {false, false, false, 1.0f, 1.0f}, {true, false, false, 0.8f, 1.0f},
        {false, true, true, 2.0f, 2.0f},   {true, true, false, 1.6f, 1.0f},
    };
    for (const Case& c : cases) {
        BES::isSpeedDownBoost = c.down;
        BES::isSpeedUpBoost = c.up;
        BES::isHealthBoost = c.health;
        EXPECT_FLOAT_EQ(BES::GetBoostSpeedFactor(), c.speed);
        EXPECT_FLOAT_EQ(BES::GetBoostHealthFactor(), c.hp);
    }
    // The last row left both speed flags set, so a factor of 1 here shows that the reset clears
    // the two of them.
    BES::ResetBoostEffects();
    EXPECT_FLOAT_EQ(BES::GetBoostSpeedFactor(), 1.0f);
}

TEST_F(BoostTest, OfferCandidateFilters) {
    struct Case {
        const char* name;
        bool health, ghost, lucky;        // flags already set
        bool ghostOffered, luckyOffered;  // the play context's items
        // Compared as a vector, so the order counts too: Health, GhostTap, LuckyStar. Health
        // depends on its own flag alone, while the other two must also be offered by the play
        // context.
        std::vector<BT> want;
    } cases[] = {
        {"none active, all offered", false, false, false, true, true, {BT::Health, BT::GhostTap, BT::LuckyStar}},
        {"health active", true, false, false, true, true, {BT::GhostTap, BT::LuckyStar}},
        {"ghost tap item off", false, false, false, false, true, {BT::Health, BT::LuckyStar}},
        {"lucky star item off", false, false, false, true, false, {BT::Health, BT::GhostTap}},
        {"all active", true, true, true, true, true, {}},
        {"items off and health active", true, false, false, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BES::isHealthBoost = c.health;
        BES::isGhostTapBoost = c.ghost;
        BES::isLuckyStarBoost = c.lucky;
        EXPECT_EQ(BES::OfferCandidates(c.ghostOffered, c.luckyOffered), c.want);
        // An empty candidate list gives an empty optional, which a caller has to test before
        // reading the draw.
        EXPECT_EQ(BES::DrawOffer(BES::OfferCandidates(c.ghostOffered, c.luckyOffered)).has_value(), !c.want.empty());
    }
}

TEST_F(BoostTest, EachOfThreeCandidatesDrawnAboutAThirdOfTheTime) {
    // A fixed seed makes the draws the same on every run, so the tolerance below cannot fail by
    // chance now and then.
    Random::Seed(1234);
    const auto candidates = BES::OfferCandidates(true, true);
    std::map<BT, int> counts;
    constexpr int kDraws = 3000;
    // Reading the optional unchecked is fine here, as the list holds three candidates.
    for (int i = 0; i < kDraws; ++i) ++counts[*BES::DrawOffer(candidates)];
    ASSERT_EQ(counts.size(), 3u);
    // The tolerance allows 910 to 1090 draws of each type out of 3000, around the expected 1000.
    for (const auto& [type, n] : counts) EXPECT_NEAR(n / double(kDraws), 1.0 / 3.0, 0.03) << BoostTypeName(type);
}

// Answers inside ShowRewardedAd itself, so the result of a press can be checked right after
// OnBtnClick. NeverCloses calls none of the callbacks and so leaves the press pending.
class ScriptedAds : public AdsManager {
public:
    enum class Outcome { Watched, Failed, Skipped, NeverCloses } outcome = Outcome::Watched;
    int asked = 0;
    void ShowRewardedAd(Callback success, Callback fail, Callback skip, bool) override {
        ++asked;
        if (outcome == Outcome::Watched) success();
        if (outcome == Outcome::Failed) fail();
        if (outcome == Outcome::Skipped) skip();
    }
};

TEST_F(BoostTest, ButtonSetsItsFlagOnlyWhenTheAdvertWasWatched) {
    HeadlessHarness h;
    auto ads = std::make_unique<ScriptedAds>();
    // Taken before the move, because ads is empty afterwards. The pointer is good for as long as
    // the manager stays installed, which is until TearDown.
    ScriptedAds* script = ads.get();
    AdsManager::SetInstance(std::move(ads));
    struct Case { ScriptedAds::Outcome outcome; bool flag, mark; } cases[] = {
        {ScriptedAds::Outcome::Watched, true, true},
        {ScriptedAds::Outcome::Failed, false, false},
        {ScriptedAds::Outcome::Skipped, false, false},
    };
    for (const Case& c : cases) {
        // Without this the flag set by the watched advert would still be on in the failed and
        // skipped rows.
        BES::ResetBoostEffects();
        script->outcome = c.outcome;
        SceneObject* o = SceneObject::Create("Boost");
        SceneObject* mark = SceneObject::Create("InUse", o);
        SceneObject* label = SceneObject::CreateUI("Info", o);
        auto* item = o->AddComponent<BoostItem>();
        item->boostType = BT::GhostTap;
        item->gInUse = Handle<SceneObject>(mark);
        item->txtInfo = Handle<Text>(label->AddComponent<Text>());
        // The item needs a frame to bring its mark in line with the flag, which was just reset, so
        // the mark must be hidden before the press.
        h.Step();
        EXPECT_FALSE(mark->activeSelf());
        item->OnBtnClick();
        EXPECT_EQ(BES::isGhostTapBoost, c.flag);
        EXPECT_EQ(mark->activeSelf(), c.mark);
    }
}

TEST_F(BoostTest, ButtonShowsItsFactorAndASecondPressWaitsForTheAdvert) {
    HeadlessHarness h;
    auto ads = std::make_unique<ScriptedAds>();
    ScriptedAds* script = ads.get();
    script->outcome = ScriptedAds::Outcome::NeverCloses;
    AdsManager::SetInstance(std::move(ads));
    struct Case { BT type; const char* text; } cases[] = {
        {BT::Health, "x2"}, {BT::SpeedDown, "x0.8"}, {BT::SpeedUp, "x2"}, {BT::LuckyStar, "keep"}};
    for (const Case& c : cases) {
        SceneObject* o = SceneObject::CreateUI("Boost");
        auto* t = o->AddComponent<Text>();
        // Text put there beforehand shows whether the item writes at all: LuckyStar has no factor,
        // so "keep" must survive.
        t->SetText("keep");
        auto* item = o->AddComponent<BoostItem>();
        item->boostType = c.type;
        item->txtInfo = Handle<Text>(t);
        h.Step();
        EXPECT_EQ(t->text, c.text);
    }
    SceneObject* o = SceneObject::Create("Boost");
    // Has neither label nor mark and gets no frame before the press, so OnBtnClick has to cope
    // with empty handles.
    auto* item = o->AddComponent<BoostItem>();
    item->OnBtnClick();
    // The first advert has not reported back, so this press must not ask for another one.
    item->OnBtnClick();
    EXPECT_EQ(script->asked, 1);
}

}  // namespace
}  // namespace nf::test
