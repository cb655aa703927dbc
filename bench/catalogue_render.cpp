// Rendering the whole song catalogue: every score composed, synthesised and encoded (the
// build's audio step), into a scratch folder. Run a release build:
//   cmake --preset release -DNF_BENCH=ON && cmake --build --preset release -j 4 && ./bench_catalogue_render
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/store/files.hpp"
#include "tools/score_catalogue.hpp"

namespace {

void BM_RenderWholeCatalogue(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string error;
    auto scores = nf::tools::LoadScores(nf::files::ContentPath() / "Scores", &error);
    if (!scores) {
        state.SkipWithError(error.c_str());
        return;
    }
    const fs::path out = fs::path(NF_TEST_BINARY_DIR) / "bench-catalogue";
    for (auto _ : state) {
        fs::remove_all(out);
        const int songs = nf::tools::WriteCatalogue(out, *scores, true, &error);
        if (songs < 0) state.SkipWithError(error.c_str());
        state.counters["songs"] = songs;
    }
    fs::remove_all(out);
}
BENCHMARK(BM_RenderWholeCatalogue)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
