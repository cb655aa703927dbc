#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <random>
#include <thread>

#include "engine/analysis/beat_onset_analyzer.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int kRate = 44100;

struct ClickTrack {
    std::shared_ptr<nf::PcmBuffer> pcm;
    std::vector<float> clicks;  // true onset times, seconds
};

// A click every beat from `firstClick` on: a 6 ms burst of decaying noise and a
// 2 kHz ping, like a metronome. `pad` adds a soft sustained chord (three sines)
// and faint noise under it, fading in over the first second.
ClickTrack MakeClickTrack(float bpm, float seconds, bool pad, int channels = 2,
                          float firstClick = 0.5f, float clickGain = 0.6f) {
    ClickTrack t;
    const int64_t frames = int64_t(seconds * kRate);
    std::vector<float> mono(size_t(frames), 0.0f);
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    if (pad) {
        const float freqs[] = {220.0f, 277.18f, 329.63f};
        for (int64_t i = 0; i < frames; ++i) {
            const float time = float(i) / kRate;
            const float fade = std::min(1.0f, time);
            float v = 0.0f;
            for (float f : freqs) v += 0.05f * std::sin(2.0f * std::numbers::pi_v<float> * f * time);
            v += 0.01f * noise(rng);
            mono[size_t(i)] = fade * v;
        }
    }
    const int clickLen = int(0.006f * kRate);
    for (float at = firstClick; at < seconds - 0.05f; at += 60.0f / bpm) {
        t.clicks.push_back(at);
        const int64_t start = int64_t(std::llround(double(at) * kRate));
        for (int k = 0; k < clickLen && start + k < frames; ++k) {
            const float env = std::exp(-float(k) / (0.0015f * kRate));
            const float ping = std::sin(2.0f * std::numbers::pi_v<float> * 2000.0f * float(k) / kRate);
            mono[size_t(start + k)] += clickGain * env * (0.6f * noise(rng) + 0.4f * ping);
        }
    }
    t.pcm = std::make_shared<nf::PcmBuffer>();
    t.pcm->channels = channels;
    t.pcm->sampleRate = kRate;
    t.pcm->samples.resize(size_t(frames) * channels);
    for (int64_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) t.pcm->samples[size_t(i) * channels + c] = mono[size_t(i)];
    return t;
}

// Greedy one-to-one match of detections to truth within +-tolerance.
double FMeasure(std::span<const nf::OnsetFeature> found, const std::vector<float>& truth,
                float tolerance) {
    if (found.empty() || truth.empty()) return 0.0;
    size_t matched = 0, j = 0;
    for (float t : truth) {
        while (j < found.size() && found[j].timestamp < t - tolerance) ++j;
        if (j < found.size() && std::fabs(found[j].timestamp - t) <= tolerance) {
            ++matched;
            ++j;
        }
    }
    const double precision = double(matched) / double(found.size());
    const double recall = double(matched) / double(truth.size());
    return precision + recall > 0 ? 2 * precision * recall / (precision + recall) : 0.0;
}

bool WaitDone(const nf::BeatOnsetAnalyzer& a, std::chrono::seconds limit = 120s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!a.IsDone()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Accuracy on click tracks

struct AccuracyCase {
    float bpm;
    bool pad;
};

class AnalysisClickTrack : public testing::TestWithParam<AccuracyCase> {};

TEST_P(AnalysisClickTrack, FindsEveryClickAndTheTempo) {
    const auto [bpm, pad] = GetParam();
    const ClickTrack track = MakeClickTrack(bpm, 60.0f, pad);

    nf::BeatOnsetAnalyzer analyzer;
    analyzer.Start(track.pcm, 5.0f);
    ASSERT_TRUE(WaitDone(analyzer));
    ASSERT_EQ(analyzer.state(), nf::AnalysisState::Done) << analyzer.error();
    auto result = analyzer.result();
    ASSERT_TRUE(result);

    const double f = FMeasure(result->onsets(), track.clicks, 0.05f);
    EXPECT_GE(f, 0.95) << "onsets found " << result->onsets().size() << " of "
                       << track.clicks.size();
    ASSERT_TRUE(result->FirstBeatBpm().has_value());
    EXPECT_NEAR(*result->FirstBeatBpm(), bpm, 2.0f);
    EXPECT_NEAR(result->analysedSeconds(), 60.0f, 0.01f);

    // Beats: in order, every length the gap to the next, tempo held throughout.
    const auto beats = result->beats();
    ASSERT_GT(beats.size(), size_t(60.0f * bpm / 60.0f * 0.8f));
    for (size_t i = 0; i + 1 < beats.size(); ++i) {
        EXPECT_NEAR(beats[i].length, beats[i + 1].timestamp - beats[i].timestamp, 1e-4f);
        EXPECT_NEAR(beats[i].bpm, bpm, 2.0f) << "beat " << i << " at " << beats[i].timestamp;
    }
    // Onsets: lengths are the gap to the next onset, capped.
    const auto onsets = result->onsets();
    for (size_t i = 0; i + 1 < onsets.size(); ++i) {
        const float gap = onsets[i + 1].timestamp - onsets[i].timestamp;
        EXPECT_NEAR(onsets[i].length, std::min(gap, analyzer.tuning().maxOnsetLength), 1e-4f);
        EXPECT_GT(onsets[i].strength, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Tempos, AnalysisClickTrack,
                         testing::Values(AccuracyCase{120, false}, AccuracyCase{90, false},
                                         AccuracyCase{150, false}, AccuracyCase{120, true},
                                         AccuracyCase{90, true}, AccuracyCase{150, true}),
                         [](const auto& info) {
                             return std::to_string(int(info.param.bpm)) +
                                    (info.param.pad ? "WithPad" : "Bare");
                         });
