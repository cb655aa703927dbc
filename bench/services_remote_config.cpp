// The frame in which the server's remote values arrive: the 66 loader keys and the eight
// remote-only keys are read, parsed, copied over the constants and cached in the preferences
// (a file of its own, as the game keeps it). Every iteration's answer differs from the one
// before, so every key is written. Target: under 16 ms a frame in the release build.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/harness.hpp"
#include "engine/core/log.hpp"
#include "engine/store/prefs.hpp"
#include "platform/remote_values.hpp"
#include "services/remote_config.hpp"

namespace {

std::string Answer(int variant) {
    nlohmann::json j = nlohmann::json::object();
    auto put = [&](const nf::RemoteConfig::Key& k) {
        using T = nf::RemoteConfig::Type;
        switch (k.type) {
            case T::Int: j[k.key] = std::to_string(10 + variant); break;
            case T::Float: j[k.key] = std::to_string(1.5 + variant); break;
            case T::Color: j[k.key] = variant ? "#102030" : "#A0DDFF80"; break;
            case T::Text: j[k.key] = "text-" + std::to_string(variant); break;
        }
    };
    for (const auto& k : nf::RemoteConfig::LoaderKeys()) put(k);
    for (const auto& k : nf::RemoteConfig::RemoteOnlyKeys()) put(k);
    return j.dump();
}

void BM_FrameWithServerValues(benchmark::State& state) {
    nf::Debug::SetStderrEnabled(false);
    const auto dir = std::filesystem::temp_directory_path() / ("nf_bench_remote_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    nf::PlayerPrefs::Open(dir / "prefs.sqlite");
    {
        nf::HeadlessHarness h;
        nf::RemoteConfig* rc = nf::RemoteConfig::Create();
        const std::string answers[2] = {Answer(0), Answer(1)};
        int variant = 0;
        for (auto _ : state) {
            state.PauseTiming();
            variant ^= 1;
            nf::analytics::RemoteValues::Instance().LoadFromText(answers[variant], "bench");
            rc->isLoad = false;
            state.ResumeTiming();
            h.Step();
            benchmark::DoNotOptimize(rc->isLoad);
        }
        nf::analytics::RemoteValues::Instance().Reset();
    }
    nf::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
    state.SetLabel("66 + 8 keys parsed and cached");
}
BENCHMARK(BM_FrameWithServerValues)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
