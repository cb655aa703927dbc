// A whole round simulated headless at 60 frames per second: a 3-minute chart of 2,000 note
// groups (singles, chords of two and four, holds and some opponent notes) in the play scene,
// played by the scripted bot on the silent music player. "x_realtime" is how many seconds of
// song the simulation plays per second of wall time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "support/bot_driver.hpp"
#include "engine/store/files.hpp"
#include "engine/store/prefs.hpp"
#include "gameplay/round_music.hpp"
#include "foundation/level_controller.hpp"
#include "shell/game_app.hpp"

namespace {

constexpr float kSongSeconds = 180.0f;
constexpr int kGroups = 2000;

// Rows of a repeating 10-row pattern: 16 groups per 10 rows.
nf::music::LevelData MakeLongChart() {
    const int groupsPerRow[10] = {1, 2, 1, 4, 1, 2, 1, 1, 2, 1};
    const int rows = kGroups / 16 * 10;  // 1,250 rows
    const float gap = (kSongSeconds - 2.0f) / static_cast<float>(rows);
    nf::music::LevelData chart;
    chart.bpm = 128;
    nf::music::ChartSegment seg;
    int groups = 0;
    for (int r = 0; r < rows; ++r) {
        const float t = 1.0f + gap * static_cast<float>(r);
        const int n = groupsPerRow[r % 10];
        const bool hold = r % 10 == 7;
        const bool player = r % 16 != 15;
        nf::music::ChartRow row;
        for (int k = 0; k < n; ++k) {
            nf::music::ChartGroup g;
            g.num = 1;
            g.noteId = n == 4 ? k : (r + 2 * k) % 4;
            g.mustHitSection = player;
            g.length = hold ? 0.45f : 0.0f;
            g.startTime = t;
            g.speed = 1.0f;
            g.notes.emplace_back(g.noteId, 1.0f, t, g.length);
            row.push_back(std::move(g));
            ++groups;
        }
        seg.notes.push_back(std::move(row));
    }
    chart.segments.push_back(std::move(seg));
    chart.numNote = groups;
    return chart;
}

void BM_GameplayRound(benchmark::State& state) {
    nf::Debug::SetStderrEnabled(false);
    const auto dir = std::filesystem::temp_directory_path() / ("bench_round_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "data");
    nf::PlayerPrefs::Open(dir / "prefs.sqlite");
    nf::files::SetPersistentDataPath(dir / "data");
    nf::game::RegisterAll();
    const nf::music::LevelData chart = MakeLongChart();
    int perfect = 0, judged = 0, misses = 0, frames = 0;
    for (auto _ : state) {
        nf::HeadlessHarness h;   // a fresh process state first, then this round's context
        nf::LevelController::Destroy();
        nf::LevelController& lc = nf::LevelController::Create();
        nf::Song song;
        song.id = song.fileId = "bench-song";
        song.endTime = kSongSeconds;
        lc.listSong = {song};
        lc.StartGame(nf::GameMode::FreePlay, "bench-song", false);
        nf::GameController::notDie = true;  // the bench plays the whole song whatever happens
        h.LoadScene("Game");
        nf::GameController* gc = nf::FindObjectOfType<nf::GameController>();
        gc->musicController = std::make_shared<nf::VirtualRoundMusic>();
        gc->musicController->presetChart = chart;
        nf::test::RoundBot bot(nf::test::RoundBot::Mode::OnLine);
        const int start = h.frame();
        bot.Play(h, *gc, 1.0f / 60.0f, static_cast<int>((kSongSeconds + 10.0f) * 60.0f));
        frames = h.frame() - start;
        perfect = gc->perfectCount;
        judged = gc->perfectCount + gc->goodCount + gc->coolCount + gc->badCount;
        misses = gc->missCount;
        if (gc->gameState != nf::GameController::GameState::PRE_GAME_OVER) state.SkipWithError("the round did not end");
    }
    nf::GameController::notDie = false;
    state.counters["x_realtime"] =
        benchmark::Counter(kSongSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames"] = frames;
    state.counters["judged"] = judged;
    state.counters["perfect"] = perfect;
    state.counters["misses"] = misses;
    nf::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameplayRound)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
