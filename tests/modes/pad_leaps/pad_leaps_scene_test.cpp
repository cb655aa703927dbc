// The tile-hopping round in its play scene, headless: a 30 s level steered by a bot that
// drags the pointer toward the next platform's lane; the round ends through the base's end
// of song, the score is the sum of the landing points, and the reports use the mode's key.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <vector>

#include "activity/progression_reporter.hpp"
#include "engine/core/harness.hpp"
#include "engine/core/process_state.hpp"
#include "engine/store/files.hpp"
#include "engine/store/prefs.hpp"
#include "foundation/level_controller.hpp"
#include "gameplay/gameplay_registration.hpp"
#include "gameplay/round_music.hpp"
#include "modes/modes_registration.hpp"
#include "modes/pad_leaps/pad_leaps_game_controller.hpp"
#include "pad_leaps_test_levels.hpp"
#include "support/test_dirs.hpp"

namespace nf::padleaps {
namespace {

struct Recorder : IProgressionSink {
    std::vector<std::string> events;
    void Start(std::string_view n) override { events.push_back("start " + std::string(n)); }
    void Complete(std::string_view n, int s) override { events.push_back("complete " + std::string(n) + " " + std::to_string(s)); }
    void Fail(std::string_view n, int s) override { events.push_back("fail " + std::string(n) + " " + std::to_string(s)); }
};

class PadLeapsScene : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::unique_ptr<HeadlessHarness> h;
    PadLeapsGameController* gc = nullptr;
    std::shared_ptr<Recorder> reports = std::make_shared<Recorder>();

    void SetUp() override {
        static std::atomic<int> counter{0};
        dir = test::FreshProcessTmpDir("padleaps_scene_" + std::to_string(counter++));
        std::filesystem::create_directories(dir / "data");
        ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite"));
        files::SetPersistentDataPath(dir / "data");
        gameplay::RegisterRoundAndBelow();
        RegisterModeComponents();
        h = std::make_unique<HeadlessHarness>();
        ProgressionReporter::Instance().SetSink(reports);
        LevelController::Create().StartGame(GameMode::PadLeapsFreePlay, "hop-song", false);
    }
    void TearDown() override {
        h.reset();
        PlayerPrefs::Close();
        ProcessState::ResetAll();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void Load() {
        std::ofstream(dir / "data" / "hop-song.json") << testing::LevelText(testing::ThirtySecondNotes(), "\"e1\":58,");
        LevelController& lc = *LevelController::ins();
        Song s;
        s.id = s.fileId = s.songName = "hop-song";
        s.endTime = 30.0f;
        lc.listSong = {s};
        lc.currentSongId = 0;
        ASSERT_TRUE(h->LoadScene("PadLeapsGame"));
        gc = FindObjectOfType<PadLeapsGameController>();
        ASSERT_NE(gc, nullptr);
        gc->musicController = std::make_shared<VirtualRoundMusic>();
    }
    // Screen point whose ground point has x = worldX, on the ball's row ahead.
    glm::vec2 ScreenOfGround(float worldX) const {
        const glm::vec3 ahead(worldX, 0.0f, gc->manager->player.position.z + 4.0f);
        const glm::vec3 s = gc->mainCamera->WorldToScreenPoint(ahead);
        return {s.x, s.y};
    }
};

TEST_F(PadLeapsScene, ThirtySecondRoundEndsInEndSongWithTheLandingPoints) {
    Load();
    LogCapture log;
    const float dt = 1.0f / 60;
    for (int i = 0; i < 600 && !gc->isPlaying(); ++i) h->Step(1, dt);
    ASSERT_TRUE(gc->isPlaying());
    ASSERT_NE(gc->manager, nullptr);
    EXPECT_EQ(LevelController::ins()->gameMode, GameMode::PadLeapsFreePlay);
    EXPECT_EQ(gc->manager->levelGenerator.Count(), 7u);
    EXPECT_EQ(reports->events.front(), "start padleaps_song_index_0");

    // The bot: press once, then keep the pointer where the drag puts the ball over the target.
    glm::vec2 press = ScreenOfGround(0.0f);
    h->InputAt(h->frame() + 1).mouseDown[0] = true;
    for (int frame = 0; frame < 60 * 40 && !log.contains("Song end. Start bonus time"); ++frame) {
        const Platform* to = gc->manager->player.toPlatform;
        const float target = to ? to->x : 0.0f;
        InputSnapshot& in = h->InputAt(h->frame() + 1);
        const glm::vec2 at = ScreenOfGround(target / gc->manager->player.sensitivity);
        in.mousePosition = frame == 0 ? press : at;
        in.mouseHeld[0] = true;
        h->Step(1, dt);
    }
    EXPECT_TRUE(log.contains("Song end. Start bonus time"));
    const PadLeapsGameManager& m = *gc->manager;
    EXPECT_FALSE(m.player.isMoving);
    EXPECT_EQ(gc->score, std::accumulate(m.landingPoints.begin(), m.landingPoints.end(), 0));
    EXPECT_EQ(m.player.landings + m.player.misses, gc->passedBoxCount);
    EXPECT_GT(m.player.landings, 40);
    EXPECT_GT(gc->perfectCount, 0);
    EXPECT_EQ(gc->perfectCount + gc->goodCount + gc->coolCount + gc->badCount, m.player.landings);
    // The opponent's notes were all sung, one a frame.
    for (size_t i = 0; i < m.cursors.Level()->Count(); ++i) {
        const PadLeapsNoteData* n = m.cursors.Level()->At(i);
        if (!n->mustHitSection && n->startTime < 29.0f) {
            EXPECT_TRUE(n->used) << i;
        }
    }
    // The result screen's buttons report under the mode's key with the round's score.
    gc->ReportSongCompleted();
    gc->ReportSongFailed();
    const std::string points = std::to_string(gc->score);
    EXPECT_EQ(reports->events.back(), "fail padleaps_song_index_0 " + points);
    EXPECT_EQ(reports->events[reports->events.size() - 2], "complete padleaps_song_index_0 " + points);
}

}  // namespace
}  // namespace nf::padleaps
