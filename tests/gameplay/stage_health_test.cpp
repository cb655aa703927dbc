// The stage's second health counter with its bands, the tap-area layers and button groups,
// and the lane-change record.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/harness.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/ui/ui.hpp"
#include "gameplay/game_controller.hpp"
#include "music/sound_registration.hpp"
#include "music/stage_health.hpp"

namespace nf {
namespace {

using GS = GameController::GameState;

// The list is a function-local static, so one log serves each BandTrigger and outlives a single
// test. SetUp empties it; without that, ids from an earlier test would turn up in the next one's
// comparison.
std::vector<std::string>& Fired() {
    static std::vector<std::string> f;
    return f;
}

// Stands for a band's action. Firing appends the id, so a test can check which bands fired and
// also in what order.
class BandTrigger : public DoTrigger {
public:
    std::string id;
    void Trigger() override { Fired().push_back(id); }
};

// Counts the entries into pre-game-over and then runs the base method, so the round's real
// reaction still happens.
class RecordingRound : public GameController {
public:
    int preGameOvers = 0;
    void PreGameOver() override {
        ++preGameOvers;
        GameController::PreGameOver();
    }
};

// The counter is handed only this component's scene object, so text arrives here only if the
// counter finds the ITextLabel on it.
class Label : public MonoBehaviour, public ITextLabel {
public:
    std::string text;
    void SetText(const std::string& t) override { text = t; }
};

// The order starts at 0, which differs from the orders the layer test sets, so a sprite that was
// missed fails the check.
class Sprite : public MonoBehaviour, public ISortingOrder {
public:
    int order = 0;
    void SetSortingOrder(int o) override { order = o; }
};

class StageHealthTest : public ::testing::Test {
protected:
    // The harness comes first because the scene objects are made inside it. The round must be
    // PLAYING and registered, or Change and SetHP do nothing. No frame is stepped here, so the
    // counter's first-frame work is still pending when a test begins.
    void SetUp() override {
        Fired().clear();
        h_ = std::make_unique<HeadlessHarness>();
        round_ = SceneObject::Create("Round")->AddComponent<RecordingRound>();
        round_->gameState = GS::PLAYING;
        GameController::THIS = round_.get();
        CurrentRound::Set(round_.get());
        SceneObject* go = SceneObject::Create("Stage");
        health_ = go->AddComponent<PlayerHealth2>();
        label_ = SceneObject::Create("Label")->AddComponent<Label>();
        health_->txtCurrentHealth = label_->gameObject();
    }
    // Both registrations are dropped before the harness goes, so neither still refers to the round
    // once its scene is torn down.
    void TearDown() override {
        GameController::THIS = nullptr;
        CurrentRound::Clear();
        h_.reset();
    }
    // Both bounds belong to the band, and bands fire in the order they are added here. The
    // object's name is built from the id before the id is moved into the trigger.
    void Band(int lo, int hi, std::string id) {
        auto* t = SceneObject::Create("Band " + id)->AddComponent<BandTrigger>();
        t->id = std::move(id);
        health_->listHealthChangeTrigger.push_back({lo, hi, t});
    }
    std::unique_ptr<HeadlessHarness> h_;
    Handle<RecordingRound> round_;
    Handle<PlayerHealth2> health_;
    Handle<Label> label_;
};

// The counter registers itself, writes its label and fires its bands on the first frame, without
// any Change. It starts at 20, which lies in 15 to 20 and shows as 19.
TEST_F(StageHealthTest, FirstFrameTakesTheSceneAndFiresTheBands) {
    Band(15, 20, "high");
    EXPECT_EQ(PlayerHealth2::ins(), nullptr);
    h_->Step();
    EXPECT_EQ(PlayerHealth2::ins(), health_.get());
    EXPECT_EQ(Fired(), std::vector<std::string>{"high"});
    EXPECT_EQ(label_->text, "19") << "the label shows one less than the counter";
}

TEST_F(StageHealthTest, ChangesClampAndEmptyingEntersPreGameOver) {
    struct C { const char* name; int start; int delta; int after; const char* label; int preGameOvers; };
    // 20 + INT_MAX doesn't fit in an int, so the sum must be limited without wrapping to a
    // negative value. In the same way, INT_MIN has no positive counterpart, so a loss can't simply
    // be negated.
    for (C c : {C{"down_past_zero", 20, -25, 0, "-1", 1}, C{"up_past_max", 18, 5, 20, "19", 0},
                C{"to_one", 5, -4, 1, "0", 0}, C{"huge_gain", 20, INT_MAX, 20, "19", 0},
                C{"huge_loss", 3, INT_MIN, 0, "-1", 1}}) {
        round_->preGameOvers = 0;
        // A case that empties the counter runs PreGameOver, and a round that is no longer PLAYING
        // would make the next case's Change do nothing.
        round_->gameState = GS::PLAYING;
        health_->currentHealth = c.start;
        h_->log.clear();
        health_->Change(c.delta);
        EXPECT_EQ(health_->currentHealth, c.after) << c.name;
        EXPECT_EQ(label_->text, c.label) << c.name;
        EXPECT_EQ(round_->preGameOvers, c.preGameOvers) << c.name;
        // The log holds the amount asked for, not the amount applied: the first case logs -25
        // although only 20 could be lost.
        EXPECT_TRUE(h_->log.contains("ChangePlayerHealth2 " + std::to_string(c.delta))) << c.name;
    }
}

// Bands are matched against the clamped value: 20 - 25 is looked up as 0, which both "empty" and
// "low" hold. "fine" stays silent although the counter started inside it, so values left behind or
// passed on the way don't count.
TEST_F(StageHealthTest, EmptyingFiresTheZeroBands) {
    Band(0, 0, "empty");
    Band(0, 5, "low");
    Band(6, 20, "fine");
    health_->Change(-25);
    EXPECT_EQ(Fired(), (std::vector<std::string>{"empty", "low"}));
}

TEST_F(StageHealthTest, SetHPClamps) {
    struct C { int value, after, preGameOvers; };
    // The cases run on one counter. The last begins at the 0 left by the one before, so setting 0
    // again still enters pre-game-over.
    for (C c : {C{7, 7, 0}, C{50, 20, 0}, C{-3, 0, 1}, C{0, 0, 1}}) {
        round_->gameState = GS::PLAYING;
        round_->preGameOvers = 0;
        health_->SetHP(c.value);
        EXPECT_EQ(health_->currentHealth, c.after) << c.value;
        EXPECT_EQ(round_->preGameOvers, c.preGameOvers) << c.value;
    }
}

TEST_F(StageHealthTest, NothingHappensUnlessTheRoundPlays) {
    // This band covers the whole range, so an update that got through would leave an id whatever
    // value it reached.
    Band(0, 20, "any");
    for (GS s : {GS::PAUSE, GS::PREPARING, GS::GAME_OVER, GS::PRE_GAME_OVER, GS::PAUSE_TUTORIAL}) {
        round_->gameState = s;
        h_->log.clear();
        health_->SetHP(3);
        health_->Change(-5);
        EXPECT_EQ(health_->currentHealth, 20);
        EXPECT_FALSE(h_->log.contains("ChangePlayerHealth2"));
    }
    GameController::THIS = nullptr;   // no round at all
    // The round is looked up through shared registrations, so both are cleared to leave the
    // counter with none.
    CurrentRound::Clear();
    health_->Change(-5);
    EXPECT_EQ(health_->currentHealth, 20);
    EXPECT_TRUE(Fired().empty());
}

// 5 ends one band and begins the other, so both fire. The order is that of the list, not of the
// bounds: "upper" was added first. The second call adds two more ids, which makes four.
TEST_F(StageHealthTest, OverlappingBandsFireInArrayOrderEveryUpdate) {
    Band(5, 10, "upper");
    Band(0, 5, "lower");
    health_->SetHP(5);
    EXPECT_EQ(Fired(), (std::vector<std::string>{"upper", "lower"}));
    health_->SetHP(5);   // unchanged, still fires
    EXPECT_EQ(Fired().size(), 4u);
}

// The refill from 8 to 20 doesn't depend on PLAYING, unlike Change and SetHP, and it refreshes the
// label as well.
TEST_F(StageHealthTest, RecoverFullWorksInAnyState) {
    health_->Change(-12);
    round_->gameState = GS::PRE_GAME_OVER;   // the revival runs before the round plays again
    health_->RecoverFull();
    EXPECT_EQ(health_->currentHealth, 20);
    EXPECT_EQ(label_->text, "19");
}

TEST_F(StageHealthTest, MissingTriggerOrLabelIsSkipped) {
    health_->listHealthChangeTrigger.push_back({0, 20, nullptr});
    health_->txtCurrentHealth = nullptr;
    health_->Change(-1);
    EXPECT_EQ(health_->currentHealth, 19);
    // The text is kept on the counter itself, so it is up to date even with no label to show it:
    // 20 - 1 = 19, shown as 18.
    EXPECT_EQ(health_->labelText, "18");
}

TEST(TapArea, LayersGetTheirSortingOrders) {
    HeadlessHarness h;
    auto* area = SceneObject::Create("TapArea")->AddComponent<TapAreaController>();
    std::vector<Handle<Sprite>> one, two;
    for (int i = 0; i < 4; ++i) {
        one.emplace_back(SceneObject::Create("L1")->AddComponent<Sprite>());
        two.emplace_back(SceneObject::Create("L2")->AddComponent<Sprite>());
        area->sNotesLayer1.emplace_back(one.back()->gameObject());
        area->sNotesLayer2.emplace_back(two.back()->gameObject());
    }
    // An object with nothing to sort must be passed over without disturbing the rest of its layer.
    area->sNotesLayer2.emplace_back(SceneObject::Create("NoSprite"));
    area->ChangeLayer1(99);
    area->ChangeLayer2(98);
    for (auto& s : one) EXPECT_EQ(s->order, 99);
    for (auto& s : two) EXPECT_EQ(s->order, 98);
    // Changing the first layer again must leave the second at 98, since each call walks its own
    // list.
    area->ChangeLayer1(106);
    for (auto& s : two) EXPECT_EQ(s->order, 98);
}

TEST_F(StageHealthTest, CounterTextGoesToTheEngineTexts) {
    SceneObject* ui = SceneObject::CreateUI("UiLabel");
    auto* uiText = ui->AddComponent<Text>();
    SceneObject* world = SceneObject::Create("WorldLabel");
    auto* worldText = world->AddComponent<WorldText>();
    // The target is swapped between the two changes, so each text keeps what its own turn wrote:
    // the first stays at 17 when the counter drops to 16.
    for (SceneObject* target : {ui, world}) {
        health_->txtCurrentHealth = target;
        health_->Change(-2);
    }
    EXPECT_EQ(uiText->text, "17");     // 20 - 2 - 1
    EXPECT_EQ(worldText->text, "15");  // 20 - 4 - 1
}

TEST(TapArea, LayersReachSpriteRenderersAndWorldTexts) {
    HeadlessHarness h;
    auto* area = SceneObject::Create("TapArea")->AddComponent<TapAreaController>();
    Handle<SpriteRenderer> sprite = SceneObject::Create("Note")->AddComponent<SpriteRenderer>();
    Handle<WorldText> text = SceneObject::Create("Label")->AddComponent<WorldText>();
    area->sNotesLayer1 = {sprite->gameObject(), text->gameObject()};
    // The sprite is in both layers, so the later call decides its order. The text is only in the
    // first and keeps 7.
    area->sNotesLayer2 = {sprite->gameObject()};
    area->ChangeLayer1(7);
    EXPECT_EQ(sprite->sortingOrder, 7);
    EXPECT_EQ(text->sortingOrder, 7);
    area->ChangeLayer2(3);
    EXPECT_EQ(sprite->sortingOrder, 3);
    EXPECT_EQ(text->sortingOrder, 7);
}

TEST(TapArea, GroupButtonsStartHidden) {
    // The scene names its component by a type string, so the types must be registered before the
    // JSON is loaded.
    RegisterSoundAndStageComponents();
    HeadlessHarness h;
    h.LoadSceneJson(nlohmann::json::parse(R"({"objects": [
        {"name": "Buttons", "components": [
            {"type": "TapAreaGroupButton", "groupButtonLeft": "Buttons/Left", "groupButtonRight": "Buttons/Right"}],
         "children": [{"name": "Left"}, {"name": "Right"}]}]})"));
    ASSERT_NE(TapAreaGroupButton::ins(), nullptr);
    // The JSON doesn't mark either child inactive; the component hides them while the scene loads,
    // before a frame is stepped.
    EXPECT_FALSE(h.IsActive("Buttons/Left"));
    EXPECT_FALSE(h.IsActive("Buttons/Right"));
    TapAreaGroupButton::ins()->SetGroupLeftActive(true);
    EXPECT_TRUE(h.IsActive("Buttons/Left"));
    EXPECT_FALSE(h.IsActive("Buttons/Right"));
    TapAreaGroupButton::ins()->SetGroupRightActive(true);
    TapAreaGroupButton::ins()->SetGroupLeftActive(false);
    EXPECT_FALSE(h.IsActive("Buttons/Left"));
    EXPECT_TRUE(h.IsActive("Buttons/Right"));
}

// A record read from JSON may leave members out: absent keys keep their zero instead of making the
// read fail.
TEST(LaneChangeConfig, ZeroWhenMadeAndMissingMembersKeepDefaults) {
    DNBChangeLaneConfig c;
    EXPECT_EQ(c.exp_from, 0);
    EXPECT_EQ(c.exp_to, 0);
    EXPECT_EQ(c.time_change_1_lane, 0.f);
    auto read = nlohmann::json::parse(R"({"exp_from": 10, "exp_to": 50, "time_change_4_lane": 1.5})")
                    .get<DNBChangeLaneConfig>();
    EXPECT_EQ(read.exp_from, 10);
    EXPECT_EQ(read.exp_to, 50);
    EXPECT_FLOAT_EQ(read.time_change_4_lane, 1.5f);
    EXPECT_FLOAT_EQ(read.time_change_2_lane, 0.f);
}

}  // namespace
}  // namespace nf
