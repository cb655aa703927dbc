/*
 * Lets a test drive a note box through touches, misses and passes without a full round. The
 * fixture builds the scene, fills the fake round's handles, makes that round the current one and
 * then hands out boxes bound to it. A box asks the round per-frame questions, which are answered
 * from public fields or replaceable functions, and reports its results back, which land in logs
 * and counters. Presses and misses also go on to the health bar, so a test can check both the
 * recorded calls and the health they leave behind.
 */
#pragma once
// A stand-in round for the note box, health bar and stage tests: it answers the per-frame
// tests from switches, records what the pieces ask of it and applies the default health
// rules of a press (the part of the round the pieces' results depend on).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/harness.hpp"
#include "gameplay/box_base.hpp"
#include "gameplay/health_bar.hpp"
#include "gameplay/map_data.hpp"
#include "gameplay/round_hooks.hpp"
#include "music/bpm_tick.hpp"
#include "support/figure_animator.hpp"
#include "music/chart_event.hpp"

namespace nf::testing {

// Being a component lets it live on a scene object, while the interface lets boxes and RoundHooks
// use it as the round. Its state is public so that a test can change an answer between frames.
class FakeRound : public MonoBehaviour, public IRoundController {
public:
    bool playing = true;
    bool twoPlayer = false;
    bool opSame = false;
    bool swap = false;
    int difficulty = 1;
    int combo = 0;
    float boostSpeed = 1.0f;
    float boostHealth = 1.0f;
    TouchJudgement judgement = TouchJudgement::PERFECT;
    Handle<MapData> map;
    Handle<HealthBar> bar;
    Handle<SceneObject> container;
    Handle<SceneObject> perfect;
    music::EventHandler* events = nullptr;
    music::TickEvent beat;
    // With both defaults answering false, no box is touched or leaves at the bottom until a test
    // swaps in its own rule.
    std::function<bool(BoxBase&)> passTouchArea = [](BoxBase&) { return false; };
    std::function<bool(BoxBase&)> exitBottom = [](BoxBase&) { return false; };

    std::vector<std::string> calls;
    std::vector<int> scores;
    // Each entry is the lane and the damage of one miss, in the order reported.
    std::vector<std::pair<int, float>> misses;
    int judged = 0;
    int touchEffects = 0;
    int passed = 0;
    int counted = 0;
    float safeY = 0.0f;

    // Counts the log entries that start with the prefix; rfind with position 0 can match only at
    // the start. "StartLoop" counts every lane, "StartLoop 2" narrows it to lane 2, and an empty
    // prefix counts all entries.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (auto& c : calls)
            if (c.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    int TotalScore() const {
        int s = 0;
        for (int v : scores) s += v;
        return s;
    }

    bool isPlaying() const override { return playing; }
    bool IsTwoVexlerMode() const override { return twoPlayer; }
    MapData* GetMapData() const override { return map.get(); }
    HealthBar* GetHealthBar() const override { return bar.get(); }
    Transform* GetBoxsContainer(bool) const override { return container ? container->transform() : nullptr; }
    Transform* GetPerfectArea(bool) const override { return perfect ? perfect->transform() : nullptr; }
    bool IsBoxPassTouchArea(BoxBase& b) override { return passTouchArea(b); }
    bool isTriggerExitBottom1(BoxBase& b) override { return exitBottom(b); }
    // Answers true once the box is level with the perfect area or below it, and marks the box as a
    // side effect. With the area at y 0, a box at 0.5 gets false and one at 0 gets true. Without a
    // perfect area the answer is false and the box keeps its flag.
    bool isTriggerPerfect(BoxBase& b) override {
        if (!perfect || perfect->transform()->position().y < b.transform()->position().y) return false;
        b.isTriggerPerfect = true;
        return true;
    }
    void TruePressButton(bool opp) override { calls.push_back(std::string("TruePressButton ") + (opp ? "op" : "own")); }
    // The call is logged before the bar is checked, so tests without a bar can still count it. An
    // own note adds 1 health; an opponent note takes the map's enemyDamage, passing the map's
    // minimum along, and does nothing when the damage is 0 or there is no map.
    void HandleTouchSuccessNote(BoxBase& b) override {
        calls.push_back("HandleTouchSuccessNote");
        HealthBar* h = bar.get();
        MapData* m = map.get();
        if (!h) return;
        if (!b.isOpponent) h->Increase(1);
        else if (m && m->enemyDamage > 0.0f) h->Decrease(m->enemyDamage, m->minHPRemainWhenEnemyDamage);
    }
    // Raises the combo whatever the judgement is; nothing in this class resets it, so a test that
    // needs a fresh combo must set it.
    TouchJudgement PlayBoxTouchedEffectText(BoxBase&) override {
        ++judged;
        ++combo;
        return judgement;
    }
    void addTouchEffect(BoxBase&, glm::vec3, int, SceneObject*) override { ++touchEffects; }
    void PlayTouchAnim(int lane, bool) override { calls.push_back("PlayTouchAnim " + std::to_string(lane)); }
    void StartLoopTouchAnim(int lane, bool) override { calls.push_back("StartLoop " + std::to_string(lane)); }
    void StopLoopTouchAnime(int lane, bool) override { calls.push_back("StopLoop " + std::to_string(lane)); }
    void OnTouchedBox(BoxBase&) override { calls.push_back("OnTouchedBox"); }
    // Unlike an opponent's note, a miss passes no minimum to the health bar.
    void MissNote(int lane, float damage) override {
        misses.emplace_back(lane, damage);
        if (HealthBar* h = bar.get()) h->Decrease(damage);
    }
    void HandleMissNote(BoxBase&) override { calls.push_back("HandleMissNote"); }
    // Every pass raises passed, but only those flagged true raise counted, so the difference is
    // the number of uncounted passes.
    void countBoxPass(bool c) override {
        ++passed;
        if (c) ++counted;
    }
    void AddScore(int points) override { scores.push_back(points); }
    // Only PERFECT depends on the combo, worth combo + 2. If the judgement is shown first, the
    // first perfect has combo 1 and scores 3, and the fourth in a row scores 6.
    int GetScoreTouchedBonus(TouchJudgement j) const override {
        switch (j) {
            case TouchJudgement::PERFECT: return combo + 3 - 1;
            case TouchJudgement::GOOD: return 2;
            case TouchJudgement::COOL: return 1;
            default: return 0;
        }
    }
    bool IsOpNoteSameWithPlayer() const override { return opSame; }
    float GetSafePositionY() const override { return safeY; }
    void SetSafePositionY(float y) override { safeY = y; }
    int GetDifficulty() const override { return difficulty; }
    bool IsCharacterSwap() const override { return swap; }
    float GetBoostSpeedFactor() const override { return boostSpeed; }
    float GetBoostHealthFactor() const override { return boostHealth; }
    // Points into this object, so listeners must not use it after the round is gone.
    music::TickEvent* GetBeatEvent() override { return &beat; }
    // Stays null until a test supplies a handler.
    music::EventHandler* GetChartEventHandler() override { return events; }
};

// A world with a round, a stage with one figure per side, a health bar, a box container at
// the origin and a perfect area at y 0.
struct RoundFixture {
    // Declared first so that the world exists before the constructor creates objects in it, and is
    // torn down only after the destructor body has run.
    HeadlessHarness h;
    FakeRound* round = nullptr;
    MapData* map = nullptr;
    HealthBar* bar = nullptr;
    Character* me = nullptr;
    Character* op = nullptr;
    SceneObject* container = nullptr;
    int boxes = 0;

    RoundFixture() {
        SceneObject* r = SceneObject::Create("Round");
        round = r->AddComponent<FakeRound>();
        SceneObject* stage = SceneObject::Create("Stage");
        map = stage->AddComponent<MapData>();
        me = nf::test::MakeFigure("Me", stage);
        op = nf::test::MakeFigure("Op", stage);
        me->icon = "me";
        me->iconDie = "me-die";
        op->icon = "op";
        op->iconDie = "op-die";
        map->myPlayer = me;
        map->opPlayer = op;
        // The current figure of each side is also the only entry in that side's list.
        map->myPlayers = {me};
        map->opPlayers = {op};
        bar = SceneObject::Create("HealthBar")->AddComponent<HealthBar>();
        container = SceneObject::Create("Boxes");
        SceneObject* perfect = SceneObject::Create("Perfect");
        round->map = map;
        round->bar = bar;
        round->container = container;
        round->perfect = perfect;
        // Comes after the handles are filled, so code that looks up the current round finds its
        // map, bar and areas in place.
        RoundHooks::SetCurrent(round);
        bar->Reset(map);
    }
    // Clears the global hook while the harness still exists, so the next test cannot pick up this
    // round.
    ~RoundFixture() { RoundHooks::SetCurrent(nullptr); }

    // A box under the container at local y, initialised for one note and sized.
    BoxBase* MakeBox(float y, float size, bool opponent = false, int lane = 1, const std::string& tag = "") {
        SceneObject* go = SceneObject::Create("Box", container);
        SceneObject::Create("Icon", go);
        BoxBase* b = go->AddComponent<BoxBase>();
        b->icon = go->FindChild("Icon");
        b->iconSpriteList = {"own-0", "own-1", "own-2", "own-3"};
        b->iconSpriteListOpponent = {"op-0", "op-1", "op-2", "op-3"};
        // Only long notes get the line, its clone and an end for each. They are attached before
        // the init calls below, so the box has them from its first setup.
        if (size >= BoxBase::kLongNoteSize) {
            SceneObject* lineObj = SceneObject::Create("Line", go);
            SceneObject* clone = SceneObject::Create("CloneLine", go);
            b->lineObj = lineObj;
            b->cloneLineObj = clone;
            b->lineEnd = SceneObject::Create("LineEnd", lineObj);
            b->lineCloneEnd = SceneObject::Create("CloneLineEnd", clone);
        }
        b->setInfo(round, nullptr);
        // The counter is raised before use, so the first box gets number 1 and no two boxes of a
        // fixture share one.
        b->initBox(++boxes, 0, 1.0f, 0.0f, {0.0f, y, 0.0f}, lane, lane, opponent, true, tag, 1.0f, lane, 60);
        b->setScaleBox(size, 0);
        return b;
    }
};

}  // namespace nf::testing
