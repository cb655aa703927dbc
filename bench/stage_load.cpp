// The round's stage loading with three replacements: the chosen player, companion and
// opponent each take their place on the fixture stage. One iteration opens the play scene
// and steps frames until the stage is ready (figures in place, tap area loaded).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/core/harness.hpp"
#include "engine/store/files.hpp"
#include "engine/store/prefs.hpp"
#include "foundation/level_controller.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/map_data.hpp"
#include "gameplay/round_music.hpp"
#include "shell/game_app.hpp"

namespace {

// Times how long the play scene takes from opening to a ready stage when player, companion and
// opponent are all replaced. A small chart is built once; each iteration then makes a fresh level
// controller, harness and character choice with the clock paused, loads the scene and steps it
// with the clock running, and pauses again to check the three figures by name. A wrong or
// unfinished stage ends the benchmark with an error, so a time is not reported for a load that did
// not do the work.
void BM_StageLoadThreeReplacements(benchmark::State& state) {
    nf::Debug::SetStderrEnabled(std::getenv("NF_BENCH_LOG") != nullptr);
    const auto dir = std::filesystem::temp_directory_path() / ("bench_stage_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "data");
    nf::PlayerPrefs::Open(dir / "prefs.sqlite");
    nf::files::SetPersistentDataPath(dir / "data");
    nf::game::RegisterAll();
    nf::music::LevelData chart;
    // Four single-note rows at 2.0, 2.5, 3.0 and 3.5 s, one for each id from 0 to 3. numNote below
    // has to agree with this loop.
    chart.bpm = 120;
    nf::music::ChartSegment seg;
    for (int i = 0; i < 4; ++i) {
        nf::music::ChartGroup g;
        g.num = 1;
        g.noteId = i;
        g.mustHitSection = true;
        g.startTime = 2.0f + 0.5f * static_cast<float>(i);
        g.speed = 1.0f;
        g.notes.emplace_back(i, 1.0f, g.startTime, 0.0f);
        seg.notes.push_back({g});
    }
    chart.segments.push_back(seg);
    chart.numNote = 4;
    int replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The controller of the previous iteration goes first, so each load starts from new state.
        nf::LevelController::Destroy();
        nf::LevelController& lc = nf::LevelController::Create();
        nf::Song song;
        song.id = song.fileId = "bench-stage";
        lc.listSong = {song};
        lc.StartGame(nf::GameMode::FreePlay, "bench-stage", false);
        auto h = std::make_unique<nf::HeadlessHarness>();
        // The choices are stored before the scene is loaded.
        nf::PlayerPrefs::SetString("InUseCharacter", "hero-blue");
        nf::PlayerPrefs::SetString("PAL-InUseCharacter", "pal-green");
        nf::PlayerPrefs::SetString("OP-InUseCharacter", "rival-red");
        state.ResumeTiming();
        h->LoadScene("Game");
        nf::GameController* gc = nf::FindObjectOfType<nf::GameController>();
        // The music object and its preset chart are in place before the first step.
        gc->musicController = std::make_shared<nf::VirtualRoundMusic>();
        gc->musicController->presetChart = chart;
        // Stops at the first ready frame, and after 30 frames (half a second of game time) at the
        // latest, so a stage that never gets ready cannot hang the run.
        for (int i = 0; i < 30 && !gc->isReady; ++i) h->Step(1, 1.0f / 60.0f);
        state.PauseTiming();
        nf::MapData* stage = gc->GetMapData();
        // All or nothing: one missing or differently named figure gives 0, not 2.
        replaced = stage && stage->myPlayer && stage->myPlayer->gameObject()->name == "HeroBlue" && stage->opPlayer &&
                           stage->opPlayer->gameObject()->name == "RivalRed" && stage->companionPlayer &&
                           stage->companionPlayer->gameObject()->name == "CompanionGreen"
                       ? 3
                       : 0;
        if (!gc->isReady || replaced != 3) {
            state.SkipWithError(("the stage did not load with its three replacements: " +
                                 (stage && stage->myPlayer ? stage->myPlayer->gameObject()->name : std::string("none")))
                                    .c_str());
            // SkipWithError does not leave the loop body by itself.
            break;
        }
        // Tearing down the harness is kept out of the measured time.
        h.reset();
        state.ResumeTiming();
    }
    state.counters["replaced"] = replaced;
    nf::LevelController::Destroy();
    nf::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StageLoadThreeReplacements)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
