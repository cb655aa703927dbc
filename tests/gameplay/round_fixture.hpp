#pragma once
// A round in the headless harness: the play scene "Game" with a chart made in code, its own
// preferences and data folder, and the built-in constants.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "activity/game_activity_center.hpp"
#include "engine/core/harness.hpp"
#include "engine/core/process_state.hpp"
#include "engine/core/scene.hpp"
#include "engine/store/files.hpp"
#include "engine/store/prefs.hpp"
#include "foundation/game_constants.hpp"
#include "gameplay/boost_effect_state.hpp"
#include "gameplay/box_base.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/game_ui.hpp"
#include "gameplay/gameplay_registration.hpp"
#include "gameplay/health_bar.hpp"
#include "foundation/setting_store.hpp"
#include "platform/key_touches.hpp"
#include "foundation/level_controller.hpp"
#include "support/test_dirs.hpp"

namespace nf::test {

struct NoteSpec {
    float time = 0.0f;
    int lane = 0;
    float length = 0.0f;
    bool player = true;
};

// One chart segment; notes of the same time form one row (a chord), in the given order.
inline music::LevelData MakeChart(const std::vector<NoteSpec>& notes, int bpm = 120) {
    music::LevelData chart;
    chart.bpm = bpm;
    chart.minLength = 0;
    music::ChartSegment seg;
    std::map<float, music::ChartRow> rows;
    for (const NoteSpec& n : notes) {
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

// Evenly spaced single notes cycling through the lanes.
inline std::vector<NoteSpec> Singles(int count, float start, float gap) {
    std::vector<NoteSpec> out;
    for (int i = 0; i < count; ++i) out.push_back({start + gap * static_cast<float>(i), i % 4, 0.0f, true});
    return out;
}

class RoundTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::unique_ptr<HeadlessHarness> h;
    GameController* gc = nullptr;

    void SetUp() override {
        h.reset();
        static std::atomic<int> counter{0};
        dir = FreshProcessTmpDir("round_" + std::to_string(counter++));
        std::filesystem::create_directories(dir / "data");
        ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite"));
        files::SetPersistentDataPath(dir / "data");
        gameplay::RegisterRoundAndBelow();
        h = std::make_unique<HeadlessHarness>();   // starts from a fresh process state
        LevelController::Create().StartGame(GameMode::FreePlay, "bot-song", false);
    }

    void TearDown() override {
        for (const char* name : kMarkerScenes) SceneManager::UnregisterScene(name);
        h.reset();
        PlayerPrefs::Close();
        ProcessState::ResetAll();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The scenes a round leaves to, each built as one object "<name>Marker" (until the test
    // ends: the real screens of these names belong to other tests of the binary).
    static constexpr const char* kMarkerScenes[] = {"Home", "LevelSelect2", "week-event"};
    void UseMarkerScenes() {
        for (const char* name : kMarkerScenes)
            SceneManager::RegisterScene(name, [n = std::string(name)] { SceneObject::Create(n + "Marker"); });
    }

    // Loads the play scene with this chart; the round starts on the next frames.
    GameController& Load(const music::LevelData& chart, float speedMultiple = 1.0f) {
        LevelController& lc = *LevelController::ins();
        Song s;
        s.id = s.fileId = s.songName = "bot-song";
        s.speedMultiple = s.speedMultipleEasy = s.speedMultipleHard = speedMultiple;
        lc.listSong = {s};
        lc.currentSongId = 0;
        EXPECT_TRUE(h->LoadScene("Game"));
        gc = FindObjectOfType<GameController>();
        EXPECT_NE(gc, nullptr);
        // The round's own behaviour is tested on the silent player, which follows game time.
        gc->musicController = std::make_shared<VirtualRoundMusic>();
        gc->musicController->presetChart = chart;
        return *gc;
    }

    // Steps until the round plays (or the frame budget runs out).
    void StepUntilPlaying(int budget = 600, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < budget && !gc->isPlaying(); ++i) h->Step(1, dt);
    }

    // Loads the scene but holds the song's audio back: the stage is ready, the round has
    // not started. ReleaseAudio lets it load on the next frame (which starts the round).
    GameController& LoadHeld(const music::LevelData& chart, float speedMultiple = 1.0f) {
        Load(chart, speedMultiple);
        Virtual().loadFrames = 1 << 30;
        for (int i = 0; i < 10 && !gc->isReady; ++i) h->Step(1);
        EXPECT_TRUE(gc->isReady);
        return *gc;
    }
    void ReleaseAudio() { Virtual().loadFrames = 0; }
    VirtualRoundMusic& Virtual() { return dynamic_cast<VirtualRoundMusic&>(*gc->musicController); }

    // Game seconds stepped until pred holds (-1 when it never did within the budget).
    template <typename Pred>
    float SecondsUntil(Pred pred, int budget = 60 * 20, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < budget; ++i) {
            if (pred()) return static_cast<float>(i) * dt;
            h->Step(1, dt);
        }
        return pred() ? static_cast<float>(budget) * dt : -1.0f;
    }

    float PerfectY() const { return gc->GetPerfectArea(false)->position().y; }

    std::vector<BoxBase*> ActiveBoxes() {
        std::vector<BoxBase*> out;
        gc->ForEachActiveBox([&](BoxBase* b) { out.push_back(b); });
        return out;
    }

    glm::vec2 ScreenOf(float worldX, float worldY) const {
        glm::vec3 s = gc->mainCamera->WorldToScreenPoint({worldX, worldY, 0.0f});
        return {s.x, s.y};
    }
};

}  // namespace nf::test
