// The support form's e-mail check on hostile input of about 100 KB.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/string_utils.hpp"

namespace {

// Shapes that make a backtracking pattern explode: long dotted local parts, long
// hyphenated labels, and a near-valid address that fails on its last character.
std::string Hostile(int shape) {
    std::string s;
    switch (shape) {
        case 0:
            while (s.size() < 100000) s += "a.";
            s += "@";
            break;
        case 1:
            s = "a@";
            while (s.size() < 100000) s += "a-";
            s += "!";
            break;
        case 2:
            while (s.size() < 100000) s += "aaaaaaaaa.";
            s += "@example.com ";
            break;
        default:
            s = std::string(100000, 'a') + "@" + std::string(20, 'b') + ".com";
            break;
    }
    return s;
}

void BM_EmailValidateHostile(benchmark::State& state) {
    const std::string input = Hostile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        bool ok = nf::StringUtils::EmailValidate(input);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input.size()));
}
BENCHMARK(BM_EmailValidateHostile)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The pattern scan alone over the whole 100 KB (no length cap): stays linear.
void BM_EmailPatternScanHostile(benchmark::State& state) {
    const std::string input = Hostile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        bool ok = nf::StringUtils::MatchesEmailPattern(input);
        benchmark::DoNotOptimize(ok);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(input.size()));
}
BENCHMARK(BM_EmailPatternScanHostile)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The cap aside, the scan itself stays linear: a valid address at the length limit.
void BM_EmailValidateLongestAccepted(benchmark::State& state) {
    std::string input = std::string(nf::StringUtils::kMaxEmailLength - 12, 'a') + "@example.com";
    for (auto _ : state) {
        bool ok = nf::StringUtils::EmailValidate(input);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_EmailValidateLongestAccepted)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
