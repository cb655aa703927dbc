// Chart-sized JSON reading and score text formatting.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/json/json.hpp"
#include "engine/text/text_format.hpp"

namespace {

// A chart of `rows` rows of two note groups each, in the layout the level files use.
std::string makeChart(int rows) {
    // Two groups go into each row, so the declared note count is twice the rows: 1,000 rows give
    // 2,000.
    std::string s = R"({"min_length":1,"max_length":9,"songName":"Song","singer":"Singer","num_note":)" +
                    std::to_string(rows * 2) + R"(,"bpm":120,"speed_offset":0.5,"track_1":[{"start_time":0,)"
                    R"("end_time":999,"speed":1.5,"offset_time":0,"segment_name":"a","notes":[)";
    for (int r = 0; r < rows; ++r) {
        if (r) s += ",";
        s += "[";
        for (int g = 0; g < 2; ++g) {
            if (g) s += ",";
            // Both groups of a row share one start time and note id; row 9 gets 2.25 s and id 1.
            s += R"({"num":1,"note_id":)" + std::to_string(r % 8) + R"(,"mustHitSection":true,"note_tag":"",)"
                 R"("length":0.25,"size_y":1,"start_time":)" + std::to_string(r * 0.25) +
                 R"(,"notes":[{"note_id":1,"start_time":0.5,"vol":1,"length":0.25,"sub_size_y":1}],"bpm":-1})";
        }
        s += "]";
    }
    // Closes, in order, the last segment's notes, the segment, the track and the root object.
    return s + "]}]}";
}

void BM_ParseAndReadChart(benchmark::State& state) {
    const std::string text = makeChart(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Parsing sits inside the loop, so each iteration pays for building the tree as well as
        // for reading it.
        auto parsed = nf::json::JsonNode::Parse(text);
        double sum = 0;
        for (const auto& seg : parsed.node["track_1"].Elements())
            for (const auto& row : seg["notes"].Elements())
                for (const auto& group : row.Elements()) {
                    // Adding the fields up gives every read a use, so none can be optimised away.
                    // A group in row 9 adds 2.25 + 1 + 0.25 here, then 1 for the flag and 1 for
                    // the volume.
                    sum += group["start_time"].AsFloat() + group["note_id"].AsInt() + group["length"].AsFloat();
                    sum += group["mustHitSection"].AsBool() ? 1 : 0;
                    sum += group["notes"][0]["vol"].AsFloat();
                }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseAndReadChart)->Arg(1000)->Arg(5000);

void BM_FormatScoreLine(benchmark::State& state) {
    int score = 1234567;
    for (auto _ : state) {
        // Placeholders are numbered by argument, not by position: the line opens with arguments 3
        // and 4, singer and song, while the score, argument 0, comes later.
        std::string s = nf::text::Format("{3} | {4} | Speed:x{5:0.#}\n Score:{0} | Misses:{1} | Accuracy:{2}%",
                                         nf::text::GroupThousands(score), 3, 98.76f, "Singer", "Song", 1.25f);
        benchmark::DoNotOptimize(s);
        // A new score each time keeps the formatted text from being the same on every pass.
        ++score;
    }
}
BENCHMARK(BM_FormatScoreLine);

}  // namespace

BENCHMARK_MAIN();
