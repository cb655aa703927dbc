#pragma once
// A real-time beat detector that listens to one audio source: each frame it takes the part
// of the source's clip that the source played since the last frame (by the source's own
// position, so the path is the same with a sound device and headless), folds it to mono and
// runs aubio's beat tracker over it hop by hop, on the main thread. Listeners hear each beat
// in the frame whose audio held it, and once per frame with new audio the newest magnitude
// spectrum folded into `bandCount` bands.
//
// The tracker runs with short hops (kHopSize frames) and no silence gate, so sparse material
// such as a click track between silences is followed too. A jump of the source backwards (a
// restart) starts the listening over from the new place; a jump forwards of more than
// kMaxCatchUpSeconds is skipped rather than analysed.
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/audio_components.hpp"
#include "engine/core/engine.hpp"

namespace nf {

class SourceBeatDetector : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "SourceBeatDetector";
    static constexpr float kMaxCatchUpSeconds = 1.0f;
    static constexpr int kHopSize = 256;
    static constexpr int kWindowSize = 1024;
    static constexpr int kDefaultBands = 32;

    Handle<AudioSource> audioSource;   // the watched source
    int bandCount = kDefaultBands;

    using BeatListener = std::function<void()>;
    using SpectrumListener = std::function<void(const std::vector<float>&)>;

    static void VisitFields(FieldVisitor& v, SourceBeatDetector& s) {
        v.field("audioSource", s.audioSource);
        v.field("bandCount", s.bandCount);
    }

    SourceBeatDetector();
    ~SourceBeatDetector() override;

    int AddBeatListener(BeatListener fn);
    int AddSpectrumListener(SpectrumListener fn);
    void RemoveListener(int id);
    // Analyses mono samples at the rate (also what the frame step does with the source's).
    void Feed(const float* samples, size_t count, int sampleRate);
    int beatsDetected() const { return beats_; }

protected:
    // After the frame's Update steps: a listener that keeps its own frame clock has counted this
    // frame when it hears the frame's beats.
    void LateUpdate() override;

private:
    struct Tracker;
    void Listen(const AudioClipPtr& clip);
    void AnalyseHop(bool& spectrumReady);
    std::vector<float> FoldBands() const;

    std::unique_ptr<Tracker> tracker_;
    std::vector<float> pending_;
    AudioClipPtr clip_;
    std::vector<float> mono_;
    int lastFrame_ = 0;
    int beats_ = 0;
    int nextId_ = 1;
    std::vector<std::pair<int, BeatListener>> beatListeners_;
    std::vector<std::pair<int, SpectrumListener>> spectrumListeners_;
};

}  // namespace nf
