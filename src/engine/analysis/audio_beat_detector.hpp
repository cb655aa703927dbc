#pragma once
// A real-time beat and spectrum detector over the game's mixed audio output. While enabled
// it captures the mixer's output (AudioSystem output capture), and each frame runs aubio's
// beat tracker and a phase vocoder over the new samples, hop by hop, on the main thread.
// Listeners hear every detected beat, and once per frame with new audio the newest
// magnitude spectrum folded into `bandCount` bands (lowest frequencies first, each the mean
// magnitude of its bins, scaled so a full-scale sine reads about 1).
//
// Feed() takes samples directly (tests, tools); without a device nothing is captured.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"

namespace nf {

class AudioBeatDetector : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "AudioBeatDetector";
    static constexpr int kDefaultBands = 64;
    static constexpr int kHopSize = 512;
    static constexpr int kWindowSize = 1024;

    int bandCount = kDefaultBands;
    bool listenToMixer = true;   // capture the mixer's output while enabled

    using BeatListener = std::function<void()>;
    using SpectrumListener = std::function<void(const std::vector<float>&)>;
    int AddBeatListener(BeatListener fn);
    int AddSpectrumListener(SpectrumListener fn);
    void RemoveListener(int id);

    // Analyses mono samples at the rate; raises beats per hop and the newest spectrum.
    void Feed(const float* samples, size_t count, int sampleRate);
    int beatsDetected() const { return beats_; }

    AudioBeatDetector();
    ~AudioBeatDetector() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static void VisitFields(FieldVisitor& v, AudioBeatDetector& self);

private:
    struct Aubio;
    void Reset(int sampleRate);
    void AnalyseHop(bool& spectrumReady);
    std::vector<float> FoldBands() const;

    std::unique_ptr<Aubio> aubio_;
    std::vector<float> pending_;
    std::vector<float> capture_;
    std::vector<std::pair<int, BeatListener>> beatListeners_;
    std::vector<std::pair<int, SpectrumListener>> spectrumListeners_;
    int nextId_ = 1;
    int beats_ = 0;
};

}  // namespace nf
