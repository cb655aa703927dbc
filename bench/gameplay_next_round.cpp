// From the result screen's Next to the next round's first frame, headless: the play scene of
// the second song is loaded, built and stepped once. "activation_ms" is the longest single
// frame on the way (the frame that replaces the scene); the time per iteration covers the
// press and every frame until the new round has run its first frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "engine/core/harness.hpp"
#include "engine/store/files.hpp"
#include "engine/store/prefs.hpp"
#include "foundation/game_static.hpp"
#include "foundation/level_controller.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/game_ui.hpp"
#include "gameplay/result_screens.hpp"
#include "gameplay/round_music.hpp"
#include "shell/game_app.hpp"

namespace {

// Plays the way from one finished round to the next, using a small chart and music that needs no
// audio file. Each iteration rebuilds the level state and runs the first song to its result screen
// with the timer paused, then presses Next with it running. Frames are stepped until a controller
// for the second round replaces the first, and one more is stepped after that. Both the total time
// and the longest single frame are kept.
nf::music::LevelData ShortChart() {
    nf::music::LevelData chart;
    chart.bpm = 120;
    nf::music::ChartSegment seg;
    for (int i = 0; i < 8; ++i) {
        nf::music::ChartGroup g;
        g.num = 1;
        g.noteId = i % 4;
        g.mustHitSection = true;
        // Groups are half a second apart, from 2.0 s for i = 0 to 5.5 s for i = 7.
        g.startTime = 2.0f + 0.5f * static_cast<float>(i);
        g.speed = 1.0f;
        g.notes.emplace_back(g.noteId, 1.0f, g.startTime, 0.0f);
        seg.notes.push_back({g});
    }
    chart.segments.push_back(seg);
    chart.numNote = 8;
    return chart;
}

void BM_NextToNextRoundFirstFrame(benchmark::State& state) {
    nf::Debug::SetStderrEnabled(false);
    // The process id in the name keeps two runs at the same time from sharing preferences or data.
    const auto dir = std::filesystem::temp_directory_path() / ("bench_next_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "data");
    nf::PlayerPrefs::Open(dir / "prefs.sqlite");
    nf::files::SetPersistentDataPath(dir / "data");
    nf::game::RegisterAll();
    const nf::music::LevelData chart = ShortChart();
    double longestFrameMs = 0.0, sumLongestMs = 0.0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        nf::HeadlessHarness h;   // a fresh process state first, then this round's context
        // The controller outlives an iteration, so the last one is destroyed before a new one is
        // created.
        nf::LevelController::Destroy();
        nf::LevelController& lc = nf::LevelController::Create();
        nf::Song first, second;
        first.id = first.fileId = first.songName = "bench-first";
        second.id = second.fileId = second.songName = "bench-second";
        // The order matters: Next has to lead from the first entry to the second, which is checked
        // after the timed part.
        lc.listSong = {first, second};
        lc.StartGame(nf::GameMode::FreePlay, "bench-first", false);
        nf::GameStatic::setSongStatus(lc.GetSongIdKey("bench-first"), 1);
        nf::GameStatic::setSongStatus(lc.GetSongIdKey("bench-second"), 1);
        h.LoadScene("Game");
        nf::GameController* gc = nf::FindObjectOfType<nf::GameController>();
        // The silent player and its chart go in before the first step after loading, so the round
        // starts on them.
        gc->musicController = std::make_shared<nf::VirtualRoundMusic>();
        gc->musicController->presetChart = chart;
        // Waits at most 600 frames, ten seconds of game time, for play to begin.
        for (int i = 0; i < 600 && !gc->isPlaying(); ++i) h.Step(1, 1.0f / 60.0f);
        gc->EndSong();
        h.Step(2, 1.0f / 60.0f);
        auto* result = gc->gameUI->gGameResult->GetComponent<nf::JMBGameResult>();
        // The handle tells when the old controller is gone; the raw pointer could not be asked
        // once the object is destroyed.
        nf::Handle<nf::GameController> old(gc);
        state.ResumeTiming();

        result->OnClickBtnNext();
        double longest = 0.0;
        int stepped = 0;
        nf::GameController* next = nullptr;
        // Until the new round exists, then its first frame.
        for (; stepped < 120 && !next; ++stepped) {
            const auto t0 = std::chrono::steady_clock::now();
            h.Step(1, 1.0f / 60.0f);
            longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            nf::GameController* found = nf::FindObjectOfType<nf::GameController>();
            // While the old scene is still there the search can return the old controller, so a
            // result counts only after the handle has died.
            if (found && !old.alive()) next = found;
        }
        const auto t0 = std::chrono::steady_clock::now();
        h.Step(1, 1.0f / 60.0f);
        longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());

        state.PauseTiming();
        if (!next || next->songID != "bench-second") state.SkipWithError("Next did not open the second song");
        longestFrameMs = std::max(longestFrameMs, longest);
        sumLongestMs += longest;
        // The extra frame is added: if the new round appears in the first step, stepped is 1 and
        // frames is 2.
        frames = stepped + 1;
        state.ResumeTiming();
    }
    // The mean of each iteration's longest frame, beside the worst of them: 12 ms and 18 ms give
    // 15 here and 18 below.
    state.counters["activation_ms"] = sumLongestMs / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["worst_activation_ms"] = longestFrameMs;
    state.counters["frames"] = frames;
    // The preferences database is closed before its folder is deleted.
    nf::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_NextToNextRoundFirstFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
BENCHMARK_MAIN();
