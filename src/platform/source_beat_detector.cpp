#include "platform/source_beat_detector.hpp"

#include <algorithm>

namespace nf {

void SourceBeatDetector::Awake() {
    AudioBeatDetector* d = GetComponent<AudioBeatDetector>();
    if (!d) d = gameObject()->AddComponent<AudioBeatDetector>();
    d->listenToMixer = false;
    detector_ = d;
}

int SourceBeatDetector::AddBeatListener(AudioBeatDetector::BeatListener fn) {
    return detector_ ? detector_->AddBeatListener(std::move(fn)) : 0;
}

int SourceBeatDetector::AddSpectrumListener(AudioBeatDetector::SpectrumListener fn) {
    return detector_ ? detector_->AddSpectrumListener(std::move(fn)) : 0;
}

void SourceBeatDetector::Listen(const AudioClipPtr& clip) {
    clip_ = clip;
    mono_.clear();
    lastFrame_ = 0;
    if (!clip) return;
    const std::vector<float> pcm = clip->GetData();
    const int ch = std::max(1, clip->channels());
    mono_.resize(pcm.size() / static_cast<size_t>(ch));
    for (size_t f = 0; f < mono_.size(); ++f) {
        float sum = 0.0f;
        for (int c = 0; c < ch; ++c) sum += pcm[f * static_cast<size_t>(ch) + static_cast<size_t>(c)];
        mono_[f] = sum / static_cast<float>(ch);
    }
}

void SourceBeatDetector::Update() {
    AudioSource* src = audioSource.get();
    AudioBeatDetector* d = detector_.get();
    if (!src || !d) return;
    AudioClipPtr clip = src->clip();
    if (clip != clip_) Listen(clip);
    if (!clip_ || mono_.empty() || !src->isPlaying()) return;
    const int now = std::clamp(src->timeSamples(), 0, static_cast<int>(mono_.size()));
    if (now < lastFrame_ || now - lastFrame_ > static_cast<int>(kMaxCatchUpSeconds * clip_->frequency())) {
        lastFrame_ = now;
        return;
    }
    if (now > lastFrame_)
        d->Feed(mono_.data() + lastFrame_, static_cast<size_t>(now - lastFrame_), clip_->frequency());
    lastFrame_ = now;
}

}  // namespace nf
