// Cost of mixing one device buffer (512 frames at 48 kHz, 10.7 ms of sound) with many
// voices resampled from 44.1 kHz at a non-unity pitch, plus one-shots.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_system.hpp"

namespace {

// Builds an audio system with an attached 48 kHz device and a two-level mixer, starts the
// requested number of looping voices on one shared clip, then times repeated Render calls into the
// same output array. Setup happens once before the loop, so a measurement covers mixing alone.
void BM_RenderBuffer(benchmark::State& state) {
    const int voices = int(state.range(0));
    auto system = nf::AudioSystem::Create();
    system->AttachDevice(48000, 512);
    auto mixer = nf::AudioMixer::Create("m", {{"Master", "", -3.f}, {"SFX", "Master", -6.f}});
    auto clip = nf::AudioClip::Create("noise", 44100 * 4, 2, 44100);
    std::vector<float> pcm(size_t(clip->samples()) * 2);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = 0.01f * float(std::sin(double(i) * 0.01));
    clip->SetData(pcm.data(), pcm.size(), 0);
    std::vector<nf::AudioVoice> list;
    // Room for every voice is reserved up front, so adding one does not relocate those already
    // playing.
    list.reserve(size_t(voices));
    for (int i = 0; i < voices; ++i) {
        list.emplace_back(system);
        auto& v = list.back();
        v.SetClip(clip);
        v.SetLoop(true);
        v.SetPitch(1.0f + 0.01f * float(i));
        v.SetOutputAudioMixerGroup(mixer->FindGroup("SFX"));
        v.Play();
        // Every fourth voice also fires a one-shot: 32 voices add 8, and a single voice still adds
        // one, at i = 0.
        if (i % 4 == 0) v.PlayOneShot(clip, 0.5f);
    }
    std::vector<float> out(512 * 2);
    for (auto _ : state) {
        system->Render(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["buffer_ms"] = 512.0 / 48.0;
}
BENCHMARK(BM_RenderBuffer)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
