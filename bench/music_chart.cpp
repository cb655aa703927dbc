// Chart reading against a plain JSON parse of the same text, and the per-frame row cursor.
//
// The chart is generated here: 4,000 note groups (one or two per row, one sound note and
// one extra note each), about 1 MB of JSON, written with long keys and with short keys.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "music/level_data.hpp"
#include "music/music_clock.hpp"

namespace {

// Builds one synthetic chart as JSON text in two spellings and times three things on it: the
// game's chart reader, a bare nlohmann parse of the same bytes as a baseline, and the music
// clock's row lookup, called once per simulated frame. MakeChart writes the text and Chart keeps
// it for all three, so generation stays out of the timed loops. gAllocations is raised by the
// global operator new at the bottom and read around the row lookup to report heap allocations per
// call.
std::atomic<long> gAllocations{0};

// Segment s fills up to (s + 1) * 200 groups, so 20 segments give 4000, while t runs on from one
// segment to the next. The short-key text is made from the long one by replacement, so both carry
// the same notes.
std::string MakeChart(bool shortKeys) {
    using nlohmann::json;
    json segments = json::array();
    int groups = 0;
    float t = 1.0f;
    for (int s = 0; s < 20; ++s) {
        json rows = json::array();
        while (groups < (s + 1) * 200) {
            json row = json::array();
            // Groups 0 and 1 share a row, 2 stands alone, 3 and 4 share the next, and so on.
            int inRow = (groups % 3 == 0) ? 2 : 1;
            // The limit is tested again because a pair can straddle the end of a segment: at group
            // 399 the row wants two, but s = 1 stops at 400, so the row closes with one and group
            // 400 opens the next segment.
            for (int k = 0; k < inRow && groups < (s + 1) * 200; ++k, ++groups) {
                int id = (groups * 7) % 4;
                json note = {{"note_id", id}, {"start_time", t}, {"vol", 0.8}, {"length", 0.25}, {"sub_size_y", 0.1}};
                json extra = note;
                extra["offset_time"] = 12;
                extra["start_time"] = t + 0.125f;
                row.push_back({{"num", 1},
                               {"note_id", id},
                               {"mustHitSection", groups % 2 == 0},
                               {"note_tag", groups % 50 == 0 ? json("bomb") : json(nullptr)},
                               {"length", groups % 5 == 0 ? 1.5 : 0.0},
                               {"size_y", 1.6},
                               {"start_time", t},
                               {"notes", json::array({note})},
                               {"extra_notes", json::array({extra})},
                               {"bpm", groups % 400 == 0 ? 128 : -1},
                               {"midi", 60 + id}});
            }
            rows.push_back(row);
            t += 0.25f;
        }
        segments.push_back({{"start_time", s * 10000}, {"end_time", (s + 1) * 10000}, {"speed", 1.0},
                            {"offset_time", 0}, {"segment_name", "part " + std::to_string(s)}, {"notes", rows}});
    }
    json root = {{"min_length", 1}, {"max_length", 8}, {"songName", "Generated"}, {"singer", "Bench"},
                 {"num_note", groups}, {"bpm", 128}, {"speed_offset", 0.25}, {"score_star_1", 100},
                 {"score_star_2", 200}, {"score_star_3", 300}, {"track_1", segments}};
    std::string text = root.dump();
    if (!shortKeys) return text;
    // Long keys back to their short forms (longest first, so "sub_size_y" goes before "size_y").
    const std::pair<const char*, const char*> keys[] = {
        {"\"sub_size_y\"", "\"i1\""}, {"\"extra_notes\"", "\"l1\""}, {"\"size_y\"", "\"k1\""},
        {"\"note_tag\"", "\"q1\""},   {"\"note_id\"", "\"h1\""},     {"\"start_time\"", "\"b1\""},
        {"\"min_length\"", "\"c1\""}, {"\"max_length\"", "\"d1\""},  {"\"num_note\"", "\"e1\""},
        {"\"mustHitSection\"", "\"f1\""}, {"\"track_1\"", "\"g1\""}, {"\"length\"", "\"n1\""},
        {"\"notes\"", "\"o1\""},      {"\"num\"", "\"p1\""},         {"\"singer\"", "\"a1\""},
    };
    // Each pattern includes its quotes and so matches a whole key: "num" leaves "num_note" alone.
    // Keys not in the table, such as bpm and offset_time, keep their long form.
    for (auto [from, to] : keys) {
        std::string out;
        size_t pos = 0, hit;
        const size_t n = std::char_traits<char>::length(from);
        // Building a new string goes through the text once per key, where replacing in place would
        // shift the tail at each hit.
        while ((hit = text.find(from, pos)) != std::string::npos) {
            out.append(text, pos, hit - pos);
            out.append(to);
            pos = hit + n;
        }
        // The rest after the last hit; with no hit pos is still 0 and the whole text is copied.
        out.append(text, pos);
        text = std::move(out);
    }
    return text;
}

// The first call builds both texts, whichever is asked for. They are static, so the returned
// reference stays valid between benchmarks and repeated runs.
const std::string& Chart(bool shortKeys) {
    static const std::string longText = MakeChart(false);
    static const std::string shortText = MakeChart(true);
    return shortKeys ? shortText : longText;
}

void BM_ReadLevelData(benchmark::State& state) {
    nf::Debug::SetStderrEnabled(false);
    const std::string& text = Chart(state.range(0) != 0);
    size_t groups = 0;
    for (auto _ : state) {
        auto chart = nf::music::LevelData::FromText("bench", text);
        // Restarted in each iteration, so the check after the loop judges the last chart read, not
        // a running total.
        groups = 0;
        chart.ForEachGroup([&](const nf::music::ChartGroup&) { ++groups; });
        benchmark::DoNotOptimize(chart);
    }
    if (groups != 4000) state.SkipWithError("the generated chart did not read back whole");
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["groups"] = static_cast<double>(groups);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadLevelData)->Arg(0)->Arg(1)->ArgName("short_keys")->Unit(benchmark::kMillisecond);

void BM_PlainJsonParse(benchmark::State& state) {
    const std::string& text = Chart(state.range(0) != 0);
    for (auto _ : state) {
        auto j = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(j);
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PlainJsonParse)->Arg(0)->Arg(1)->ArgName("short_keys")->Unit(benchmark::kMillisecond);

void BM_GetNextNotes(benchmark::State& state) {
    nf::Debug::SetStderrEnabled(false);
    nf::music::MusicClock clock;
    clock.Init(nf::music::Song("bench", "", "B", "B", true, false, true, true),
               nf::music::LevelData::FromText("bench", Chart(false)));
    clock.SetCanStartGame(true);
    long allocs = 0;
    int64_t calls = 0;
    float time = 0.0f;
    for (auto _ : state) {
        // The counter covers the whole program, so the difference across this one call is what
        // counts. Relaxed order is enough, as no other data is published through it.
        const long before = gAllocations.load(std::memory_order_relaxed);
        benchmark::DoNotOptimize(clock.getNextNotes(false, time));
        allocs += gAllocations.load(std::memory_order_relaxed) - before;
        ++calls;
        time += 1.0f / 60.0f;
        // Past the last segment the clock and time go back to the start, so the song repeats for
        // as many iterations as the library asks.
        if (clock.currentSegmentIndex >= static_cast<int>(clock.levelData.segments.size())) {
            state.PauseTiming();
            clock.resetData();  // logs and clears marks: outside the measured calls
            time = 0.0f;
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_call"] = calls ? static_cast<double>(allocs) / static_cast<double>(calls) : 0.0;
}
BENCHMARK(BM_GetNextNotes);

}  // namespace

// The replacements pair malloc with free; GCC cannot see that through inlining.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// Must stand outside the anonymous namespace to replace the global operator. A request for 0 bytes
// becomes 1, because malloc(0) may return null, which here means failure and throws.
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

BENCHMARK_MAIN();
