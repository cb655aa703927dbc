// Large but honest inputs: a chart of 100,000 notes and a song list of 100,000 songs, read
// from their files the way the game reads them. Targets: under 2 s and under 300 MB each.
//
// Counters: text_MB (the file), peak_MB (the most heap held at once while loading, the file's
// text included), rss_MB (the process's peak resident size so far).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "engine/core/log.hpp"
#include "engine/store/files.hpp"
#include "music/level_data.hpp"
#include "music/song_catalog.hpp"

namespace {

// Writes a generated file, loads it through the game's own readers and reports time and memory.
// The global operator new and delete at the end are replaced, so C++ allocations made through them
// update a live byte count and its peak. Measure resets the peak before each load and subtracts
// what was already live, so the result is what the load itself added. The two benchmarks differ in
// the text they generate and in the check that everything arrived.
std::atomic<long long> gLive{0};
std::atomic<long long> gPeak{0};

void noteAlloc(void* p) {
    if (!p) return;
    // Counts the usable size of the block, which can exceed the request. noteFree asks for the
    // same figure, so the two cancel out.
    long long now = gLive += static_cast<long long>(malloc_usable_size(p));
    long long peak = gPeak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak with the current value. If live is 700 and another thread has
    // just stored 800, the loop ends and 800 stays.
    while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
    }
}
void noteFree(void* p) {
    if (p) gLive -= static_cast<long long>(malloc_usable_size(p));
}

constexpr int kCount = 100000;

std::filesystem::path BenchDir() {
    auto dir = std::filesystem::temp_directory_path() / "notefall_bench_large_input";
    std::filesystem::create_directories(dir / "Level");
    std::filesystem::create_directories(dir / "MusicData");
    return dir;
}

// 100,000 note groups of one sound note each, 250 rows to a segment, in the level files' layout.
std::string MakeChart() {
    std::string s = R"({"min_length":1,"max_length":9,"songName":"Large","singer":"Bench","num_note":)" +
                    std::to_string(kCount) + R"(,"bpm":120,"speed_offset":0.5,"track_1":[)";
    for (int g = 0; g < kCount; ++g) {
        // Every 250th group starts a segment, first closing the one before, if there is one. Group
        // 250 closes the first and opens one from 25000 to 50000; the whole chart has 400.
        if (g % 250 == 0) {
            if (g) s += "]},";
            s += R"({"start_time":)" + std::to_string(g * 100) + R"(,"end_time":)" + std::to_string((g + 250) * 100) +
                 R"(,"speed":1.5,"offset_time":0,"segment_name":"part","notes":[)";
        } else {
            s += ",";
        }
        const std::string t = std::to_string(g * 0.1);
        // Each group is wrapped in a row of its own, so the row count of the loaded chart can be
        // compared with kCount.
        s += R"([{"num":1,"note_id":)" + std::to_string(g % 4) + R"(,"mustHitSection":true,"note_tag":"","length":0,)"
             R"("size_y":1.6,"start_time":)" + t + R"(,"notes":[{"note_id":)" + std::to_string(g % 4) +
             R"(,"start_time":)" + t + R"(,"vol":0.8,"length":0.25,"sub_size_y":0.1}],"bpm":-1,"midi":60}])";
    }
    return s + "]}]}";
}

std::string MakeSongList() {
    std::string s = R"({"listNewSongsID":["song_1"],"listSong":[)";
    for (int i = 0; i < kCount; ++i) {
        if (i) s += ",";
        const std::string id = "song_" + std::to_string(i);
        s += R"({"IsOnline":false,"endTime":0,"fileId":")" + id + R"(","hasNoteUpMode":true,"hasSongData":true,)"
             R"("hasVocal":false,"id":")" + id + R"(","isFreePlayOnly":false,"isIncludeInBuild":true,"singer":"Bench Band",)"
             R"("songName":"Song )" + std::to_string(i) + R"(","speedMultiple":1,"speedMultipleEasy":0.8,)"
             R"("speedMultipleHard":1.2,"startTime":0,"unlock":true,"week":)" + std::to_string(i % 7) +
             R"(,"weekId":"w1","costAds":0,"isDataSwap":false,"isSelectBackground":false,"isFastFollow":false,)"
             R"("isInstallTime":false,"isMappingNote":false,"myCharacterIcon":"bf","opCharacterIcon":"dad"})";
    }
    return s + "]}";
}

double RssMB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Linux gives ru_maxrss in kilobytes. It is a high-water mark that does not fall, so a later
    // benchmark's figure includes the earlier one's peak.
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

template <class Load>
void Measure(benchmark::State& state, const std::filesystem::path& file, const std::string& text, Load load) {
    nf::Debug::SetStderrEnabled(false);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before any load reads it.
    std::ofstream(file, std::ios::binary) << text;
    long long peak = 0;
    for (auto _ : state) {
        gPeak = gLive.load();
        // The generated text is still in memory here and is part of the base, so it does not count
        // towards the peak. With 60 MB live before and a peak of 200 MB, the load is charged 140.
        const long long base = gLive.load();
        // Both loaders return just a bool, so the loaded data is already freed at this point; the
        // recorded peak still includes it.
        auto result = load();
        benchmark::DoNotOptimize(result);
        peak = std::max(peak, gPeak.load() - base);
        if (!result) state.SkipWithError("the large file did not load");
    }
    state.counters["text_MB"] = static_cast<double>(text.size()) / (1 << 20);
    state.counters["peak_MB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["rss_MB"] = RssMB();
}

void BM_Chart100kNotes(benchmark::State& state) {
    const auto dir = BenchDir();
    nf::files::SetContentPath(dir);
    nf::files::SetPersistentDataPath(dir / "data");
    // The file name has to match the name given to LevelData, and the content path must be set
    // before the load.
    Measure(state, dir / "Level/large.json", MakeChart(), [] {
        nf::music::LevelData chart("large", "large", nf::music::ChartSource{});
        return chart.error.empty() && chart.RowCount() == static_cast<size_t>(kCount);
    });
}
BENCHMARK(BM_Chart100kNotes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SongList100kSongs(benchmark::State& state) {
    const auto dir = BenchDir();
    nf::files::SetContentPath(dir);
    Measure(state, dir / "MusicData/SongData.json", MakeSongList(),
            [] { return nf::music::LoadPackagedSongList().listSong.size() == static_cast<size_t>(kCount); });
}
BENCHMARK(BM_SongList100kSongs)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

void* operator new(std::size_t n) {
    // malloc(0) may return null without having failed, so one byte is requested and null can only
    // mean out of memory.
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    noteAlloc(p);
    return p;
}
// The array forms forward to the single-object ones, so each block is counted once.
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept {
    // The size has to be read before the block is freed.
    noteFree(p);
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

BENCHMARK_MAIN();
