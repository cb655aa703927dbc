// The free-play list with 1,000 songs, scrolled every frame.
//   BM_SongListScrollOwnCpu: our own CPU time per frame, headless: a whole engine step (the
//     list recycles and refills the cells that come into view) plus the draw-list build.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/harness.hpp"
#include "engine/render/render_system.hpp"
#include "engine/sdl/sdl_codec_install.hpp"
#include "engine/store/prefs.hpp"
#include "engine/ui/ui.hpp"
#include "foundation/level_controller.hpp"
#include "progression/list_song_controller.hpp"
#include "progression/song_list_view.hpp"

namespace {

// Measures a frame of the free-play song list while it scrolls without pause. It fills the level
// controller with generated songs, builds the list view on a scaled canvas, then in each iteration
// moves the scroll position, steps the engine and builds the draw list. Preferences go to a
// temporary database that is closed and deleted at the end.
constexpr int kSongs = 1000;

// Ids are unique, while singers repeat every 40 songs and each week holds ten: song 437 gets
// singer 37 and week 43.
nf::SongData ThousandSongs() {
    nf::SongData d;
    for (int i = 0; i < kSongs; ++i) {
        nf::Song s;
        s.id = "song_" + std::to_string(i);
        s.songName = "Song " + std::to_string(i);
        s.singer = "Singer " + std::to_string(i % 40);
        s.week = i / 10;
        d.listSong.push_back(s);
    }
    return d;
}

void BM_SongListScrollOwnCpu(benchmark::State& state) {
    nf::Debug::SetStderrEnabled(false);
    nf::InstallSdlImageCodec();
    // The process id in the name keeps runs at the same time from sharing a file.
    const std::filesystem::path prefs =
        std::filesystem::temp_directory_path() / ("bench_song_list_" + std::to_string(::getpid()) + ".sqlite");
    nf::PlayerPrefs::Open(prefs);
    nf::HeadlessHarness h(1, 540, 960);
    nf::LevelController& lc = nf::LevelController::Create();
    lc.songData = ThousandSongs();
    lc.PrepareListSong();
    lc.SetGameMode(nf::GameMode::FreePlay);
    nf::SceneObject* canvas = nf::SceneObject::CreateUI("Canvas");
    canvas->AddComponent<nf::Canvas>();
    auto* scaler = canvas->AddComponent<nf::CanvasScaler>();
    scaler->uiScaleMode = nf::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    nf::SongListView view = nf::BuildSongListView(canvas, {0, 0}, {1000, 1600});
    view.controller->currentTab = nf::ListSongController::ALL_SONGS;
    // The first frames, in which the list is set up, stay outside the measurement.
    h.Step(2);
    nf::render::DrawList list;
    float position = 0.0f;
    for (auto _ : state) {
        position += 97.0f;   // about a third of a row each frame
        // Past the end the list jumps back to the top, so any number of iterations keeps it
        // moving.
        if (position > view.list->ScrollSize()) position = 0.0f;
        view.list->SetScrollPosition(position);
        // The step follows the scroll change, so its cost falls in the same measured frame.
        h.Step(1);
        nf::render::RenderSystem::Build(list);
        benchmark::DoNotOptimize(list.commands().data());
    }
    state.counters["rows"] = view.list->NumberOfCells();
    state.counters["cells_made"] = view.list->createdCellCount();
    // The database is closed before its file is removed.
    nf::LevelController::Destroy();
    nf::PlayerPrefs::Close();
    std::filesystem::remove(prefs);
}
BENCHMARK(BM_SongListScrollOwnCpu)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
