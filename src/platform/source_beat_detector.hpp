#pragma once
// A real-time beat detector that listens to one audio source: each frame it takes the part
// of the source's clip that the source played since the last frame (by the source's own
// position, so the path is the same with a sound device and headless), folds it to mono and
// hands it to the engine's aubio beat tracker on the same object. Beats and spectra are
// raised there, on the main thread, in the frame whose audio held them.
//
// A jump of the source backwards (a restart) starts the listening over from the new place;
// a jump forwards of more than kMaxCatchUpSeconds is skipped rather than analysed.
#include <vector>

#include "engine/analysis/audio_beat_detector.hpp"
#include "engine/audio/audio_components.hpp"
#include "engine/core/engine.hpp"

namespace nf {

class SourceBeatDetector : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "SourceBeatDetector";
    static constexpr float kMaxCatchUpSeconds = 1.0f;

    Handle<AudioSource> audioSource;   // the watched source

    static void VisitFields(FieldVisitor& v, SourceBeatDetector& s) { v.field("audioSource", s.audioSource); }

    AudioBeatDetector* detector() const { return detector_.get(); }
    int AddBeatListener(AudioBeatDetector::BeatListener fn);
    int AddSpectrumListener(AudioBeatDetector::SpectrumListener fn);

protected:
    void Awake() override;
    void Update() override;

private:
    void Listen(const AudioClipPtr& clip);
    Handle<AudioBeatDetector> detector_;
    AudioClipPtr clip_;
    std::vector<float> mono_;
    int lastFrame_ = 0;
};

}  // namespace nf
