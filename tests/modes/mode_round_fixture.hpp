#pragma once
// An extra mode's round in the headless harness: its play scene with a chart made in code,
// its own preferences and data folder, the built-in constants and a silent player that
// follows game time; fingers are scripted as touches at world points.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "activity/progression_reporter.hpp"
#include "engine/core/harness.hpp"
#include "engine/core/process_state.hpp"
#include "engine/store/files.hpp"
#include "engine/store/prefs.hpp"
#include "foundation/level_controller.hpp"
#include "gameplay/box_base.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/gameplay_registration.hpp"
#include "modes/modes_registration.hpp"
#include "support/test_dirs.hpp"

namespace nf::test {

struct ModeNote {
    float time = 0.0f;
    int lane = 0;
    float length = 0.0f;
    bool player = true;
};

// One chart segment; notes of the same time form one row.
inline music::LevelData ModeChart(const std::vector<ModeNote>& notes, int bpm = 120) {
    music::LevelData chart;
    chart.bpm = bpm;
    chart.minLength = 0;
    music::ChartSegment seg;
    std::map<float, music::ChartRow> rows;
    for (const ModeNote& n : notes) {
        music::ChartGroup g;
        g.num = 1;
        g.noteId = n.lane;
        g.mustHitSection = n.player;
        g.length = n.length;
        g.startTime = n.time;
        g.speed = 1.0f;
        g.notes.emplace_back(n.lane, 1.0f, n.time, n.length);
        rows[n.time].push_back(g);
    }
    for (auto& [t, row] : rows) seg.notes.push_back(row);
    chart.segments.push_back(seg);
    chart.numNote = static_cast<int>(notes.size());
    return chart;
}

class ModeRoundTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::unique_ptr<HeadlessHarness> h;
    GameController* gc = nullptr;
    std::shared_ptr<ProgressionReporter::LastEvent> progress;
    std::vector<Touch> nextTouches;

    virtual void RegisterExtra() {}
    // The play context just before the scene opens (a character under test, a roster).
    virtual void BeforeScene(LevelController&) {}

    void SetUp() override {
        h.reset();
        static std::atomic<int> counter{0};
        dir = FreshProcessTmpDir("mode_round_" + std::to_string(counter++));
        std::filesystem::create_directories(dir / "data");
        ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite"));
        files::SetPersistentDataPath(dir / "data");
        gameplay::RegisterRoundAndBelow();
        RegisterModeComponents();
        RegisterExtra();
        h = std::make_unique<HeadlessHarness>();
        // The list scenes the rounds go back to, as markers.
        for (const char* name : {"Home", "LevelSelectTwoVexler", "LevelSelectShottingGame", "CharacterSelect"})
            SceneManager::RegisterScene(name, [n = std::string(name)] { SceneObject::Create(n + "Marker"); });
        progress = std::make_shared<ProgressionReporter::LastEvent>();
        ProgressionReporter::Instance().SetSink(progress);
    }

    void TearDown() override {
        h.reset();
        ProgressionReporter::Instance().SetSink(nullptr);
        PlayerPrefs::Close();
        ProcessState::ResetAll();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Opens the mode's scene through the play context, with this chart on the silent player.
    template <class Round = GameController>
    Round& Load(GameMode mode, const music::LevelData& chart, bool selectPlayer1 = true, bool sceneClock = false) {
        LevelController& lc = LevelController::Create();
        lc.StartGame(mode, "mode-song", false);
        Song s;
        s.id = s.fileId = s.songName = "mode-song";
        s.speedMultiple = s.speedMultipleEasy = s.speedMultipleHard = 1.0f;
        lc.listSong = {s};
        lc.currentSongId = 0;
        lc.gameMode = mode;
        lc.isSelectPlayer1 = selectPlayer1;
        BeforeScene(lc);
        EXPECT_TRUE(h->LoadScene(LevelController::GetSceneGameName()));
        gc = FindObjectOfType<GameController>();
        EXPECT_NE(gc, nullptr);
        if (!gc) throw std::runtime_error("no round in " + LevelController::GetSceneGameName());
        // The scene's own clock (the simulator's) or the silent player that follows game time.
        if (!sceneClock || !gc->musicController) gc->musicController = std::make_shared<VirtualRoundMusic>();
        gc->musicController->presetChart = chart;
        Round* r = dynamic_cast<Round*>(gc);
        EXPECT_NE(r, nullptr);
        return *r;
    }

    void StepUntilPlaying(int budget = 600) {
        for (int i = 0; i < budget && !gc->isPlaying(); ++i) h->Step(1);
    }

    glm::vec2 ScreenOf(float x, float y) const {
        const glm::vec3 s = gc->mainCamera->WorldToScreenPoint({x, y, 0.0f});
        return {s.x, s.y};
    }
    // A finger that touches down at a world point in the next frame (and lifts the frame after).
    void TapAt(float x, float y, int finger = 0) {
        const glm::vec2 p = ScreenOf(x, y);
        h->InputAt(h->frame() + 1).touches.push_back({finger, TouchPhase::Began, p, {}, 0.0});
        h->InputAt(h->frame() + 2).touches.push_back({finger, TouchPhase::Ended, p, {}, 0.0});
    }

    std::vector<BoxBase*> ActiveBoxes() {
        std::vector<BoxBase*> out;
        gc->ForEachActiveBox([&](BoxBase* b) { out.push_back(b); });
        return out;
    }

    // Steps until pred holds; false when it never did within the budget.
    template <class Pred>
    bool StepUntil(Pred pred, int budget = 60 * 20) {
        for (int i = 0; i < budget; ++i) {
            if (pred()) return true;
            h->Step(1);
        }
        return pred();
    }
};

}  // namespace nf::test
