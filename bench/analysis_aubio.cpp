// Beat and onset analysis of a 3-minute 44.1 kHz stereo MP3: our single pass
// (decode, mix down, onset detection and beat tracking together on the worker)
// against aubio's own command-line tools run one after the other on the same
// file (aubioonset, then aubiotrack: two decodes, two passes).
//
// Counters: audio_x = seconds of audio analysed per second of wall time (the
// real-time factor), onsets / beats = what was found.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/analysis/beat_onset_analyzer.hpp"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 44100;
constexpr float kSeconds = 180.0f;
constexpr float kBpm = 128.0f;

// A small synthesised song: kick on every beat, snare on 2 and 4, hi-hats on
// the eighths, a bass line and a pad whose chord changes every bar.
std::vector<float> SynthesiseSong() {
    const int64_t frames = int64_t(kSeconds * kRate);
    std::vector<float> mono(size_t(frames), 0.0f);
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    const float twoPi = 2.0f * std::numbers::pi_v<float>;
    const float beat = 60.0f / kBpm;
    const float roots[] = {110.0f, 87.31f, 130.81f, 98.0f};
    for (int64_t i = 0; i < frames; ++i) {
        const float t = float(i) / kRate;
        const int bar = int(t / (4 * beat));
        const float root = roots[bar % 4];
        float v = 0.0f;
        for (float ratio : {1.0f, 1.26f, 1.5f}) v += 0.04f * std::sin(twoPi * 2 * root * ratio * t);
        const float inBeat = std::fmod(t, beat);
        v += 0.15f * std::sin(twoPi * root * 0.5f * t) * std::exp(-inBeat * 3.0f);
        mono[size_t(i)] = v;
    }
    auto hit = [&](float at, float seconds, auto voice) {
        const int64_t start = int64_t(at * kRate);
        for (int64_t k = 0; k < int64_t(seconds * kRate) && start + k < frames; ++k)
            mono[size_t(start + k)] += voice(float(k) / kRate);
    };
    for (int n = 0; n * beat < kSeconds; ++n) {
        const float at = float(n) * beat;
        hit(at, 0.25f, [&](float t) {
            return 0.6f * std::exp(-t * 18.0f) * std::sin(twoPi * (50.0f + 80.0f * std::exp(-t * 40.0f)) * t);
        });
        if (n % 2 == 1) hit(at, 0.15f, [&](float t) { return 0.35f * std::exp(-t * 30.0f) * noise(rng); });
        for (float half : {0.0f, 0.5f})
            hit(at + half * beat, 0.03f, [&](float t) { return 0.12f * std::exp(-t * 150.0f) * noise(rng); });
    }
    return mono;
}

struct Fixture {
    fs::path dir;
    fs::path mp3;
    std::string error;

    Fixture() {
        dir = fs::temp_directory_path() / ("nf_bench_analysis_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        mp3 = dir / "song.mp3";
        const std::vector<float> mono = SynthesiseSong();
        std::vector<float> stereo(mono.size() * 2);
        for (size_t i = 0; i < mono.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i];
        SF_INFO info{};
        info.samplerate = kRate;
        info.channels = 2;
        info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
        if (!sf_format_check(&info)) {
            error = "libsndfile cannot write MP3 here";
            return;
        }
        SNDFILE* f = sf_open(mp3.c_str(), SFM_WRITE, &info);
        if (!f) {
            error = std::string("cannot write ") + mp3.string() + ": " + sf_strerror(nullptr);
            return;
        }
        sf_writef_float(f, stereo.data(), sf_count_t(mono.size()));
        sf_close(f);
    }
    ~Fixture() { fs::remove_all(dir); }
};

Fixture& Song() {
    static Fixture fixture;
    return fixture;
}

// Runs a program with an argument vector (no shell), stdout to `out`.
// Returns the exit status, or -1 when it could not be started.
int RunTool(const std::vector<std::string>& args, const fs::path& out) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

size_t CountLines(const fs::path& path) {
    std::ifstream in(path);
    size_t n = 0;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) ++n;
    return n;
}

void SetCounters(benchmark::State& state, size_t onsets, size_t beats) {
    state.counters["audio_x"] =
        benchmark::Counter(double(kSeconds) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["onsets"] = double(onsets);
    state.counters["beats"] = double(beats);
}

// Ours: one pass from the MP3 file (decode included), on the analyser's worker.
void BM_SinglePassFromMp3(benchmark::State& state) {
    Fixture& song = Song();
    if (!song.error.empty()) return state.SkipWithError(song.error.c_str());
    size_t onsets = 0, beats = 0;
    float firstBpm = 0.0f;
    for (auto _ : state) {
        nf::BeatOnsetAnalyzer analyzer;
        analyzer.StartFile(song.mp3.string(), 5.0f);
        while (!analyzer.IsDone()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (analyzer.state() != nf::AnalysisState::Done)
            return state.SkipWithError(analyzer.error().c_str());
        onsets = analyzer.result()->onsets().size();
        beats = analyzer.result()->beats().size();
        firstBpm = analyzer.result()->FirstBeatBpm().value_or(0.0f);
    }
    SetCounters(state, onsets, beats);
    state.counters["first_bpm"] = firstBpm;  // the song is at 128
}
BENCHMARK(BM_SinglePassFromMp3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// Ours on already decoded PCM (what a loaded clip hands over): analysis alone.
void BM_SinglePassFromPcm(benchmark::State& state) {
    Fixture& song = Song();
    if (!song.error.empty()) return state.SkipWithError(song.error.c_str());
    std::string error;
    auto decoded = nf::DecodeAudioFile(song.mp3.string(), &error);
    if (!decoded) return state.SkipWithError(error.c_str());
    auto pcm = std::make_shared<const nf::PcmBuffer>(std::move(*decoded));
    size_t onsets = 0, beats = 0;
    for (auto _ : state) {
        nf::BeatOnsetAnalyzer analyzer;
        analyzer.Start(pcm, 5.0f);
        while (!analyzer.IsDone()) std::this_thread::sleep_for(std::chrono::microseconds(200));
        onsets = analyzer.result()->onsets().size();
        beats = analyzer.result()->beats().size();
    }
    SetCounters(state, onsets, beats);
}
BENCHMARK(BM_SinglePassFromPcm)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// aubio's tools with their defaults, one after the other, as subprocesses.
void BM_AubioToolsOneAfterOther(benchmark::State& state) {
    Fixture& song = Song();
    if (!song.error.empty()) return state.SkipWithError(song.error.c_str());
    const fs::path onsetsOut = song.dir / "onsets.txt", beatsOut = song.dir / "beats.txt";
    for (auto _ : state) {
        if (RunTool({"aubioonset", "-i", song.mp3.string()}, onsetsOut) != 0)
            return state.SkipWithError("aubioonset failed (is aubio-tools installed?)");
        if (RunTool({"aubiotrack", "-i", song.mp3.string()}, beatsOut) != 0)
            return state.SkipWithError("aubiotrack failed (is aubio-tools installed?)");
    }
    SetCounters(state, CountLines(onsetsOut), CountLines(beatsOut));
}
BENCHMARK(BM_AubioToolsOneAfterOther)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// Each tool alone, for the breakdown.
void BM_AubioToolAlone(benchmark::State& state, const char* tool) {
    Fixture& song = Song();
    if (!song.error.empty()) return state.SkipWithError(song.error.c_str());
    const fs::path out = song.dir / "tool.txt";
    for (auto _ : state)
        if (RunTool({tool, "-i", song.mp3.string()}, out) != 0)
            return state.SkipWithError("aubio tool failed (is aubio-tools installed?)");
    state.counters["audio_x"] =
        benchmark::Counter(double(kSeconds) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["lines"] = double(CountLines(out));
}
BENCHMARK_CAPTURE(BM_AubioToolAlone, aubioonset, "aubioonset")
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK_CAPTURE(BM_AubioToolAlone, aubiotrack, "aubiotrack")
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Decoding the MP3 alone with libsndfile, for the breakdown.
void BM_DecodeMp3Only(benchmark::State& state) {
    Fixture& song = Song();
    if (!song.error.empty()) return state.SkipWithError(song.error.c_str());
    for (auto _ : state) {
        auto pcm = nf::DecodeAudioFile(song.mp3.string());
        benchmark::DoNotOptimize(pcm);
    }
    state.counters["audio_x"] =
        benchmark::Counter(double(kSeconds) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeMp3Only)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
