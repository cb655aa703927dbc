/*
 * Turns the stretch of a clip played since the last frame into beat and spectrum callbacks.
 * LateUpdate cuts that stretch from a mono copy made by Listen and passes it to Feed, which
 * gathers samples into hops of kHopSize and has AnalyseHop run each full one through aubio. Beat
 * listeners are called from within the hop that held the beat, spectrum listeners once at the end
 * of a Feed that completed a hop. Samples short of a full hop wait in pending_ for the next Feed.
 */
#include "platform/source_beat_detector.hpp"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>

namespace nf {

// Owns the aubio objects for one sample rate. Any of the constructors may give null, so ok() must
// be checked before use; the destructor copes with a partly built set. Copying is off because two
// owners would free the same objects.
struct SourceBeatDetector::Tracker {
    int rate = 0;
    aubio_tempo_t* tempo = nullptr;
    aubio_pvoc_t* pvoc = nullptr;
    fvec_t* hop = nullptr;
    fvec_t* out = nullptr;
    cvec_t* spectrum = nullptr;

    explicit Tracker(int sampleRate) : rate(sampleRate) {
        tempo = new_aubio_tempo("default", kWindowSize, kHopSize, static_cast<uint_t>(sampleRate));
        pvoc = new_aubio_pvoc(kWindowSize, kHopSize);
        hop = new_fvec(kHopSize);
        out = new_fvec(2);
        spectrum = new_cvec(kWindowSize);
        // No level lies below minus infinity, so quiet passages are never gated out.
        if (tempo) aubio_tempo_set_silence(tempo, -INFINITY);
    }
    ~Tracker() {
        if (tempo) del_aubio_tempo(tempo);
        if (pvoc) del_aubio_pvoc(pvoc);
        if (hop) del_fvec(hop);
        if (out) del_fvec(out);
        if (spectrum) del_cvec(spectrum);
    }
    Tracker(const Tracker&) = delete;
    Tracker& operator=(const Tracker&) = delete;
    bool ok() const { return tempo && pvoc && hop && out && spectrum; }
};

SourceBeatDetector::SourceBeatDetector() = default;
// Defined here because unique_ptr needs the complete Tracker type to delete it.
SourceBeatDetector::~SourceBeatDetector() = default;

// Both kinds of listener draw ids from one counter, so an id names a single listener and
// RemoveListener can search both lists.
int SourceBeatDetector::AddBeatListener(BeatListener fn) {
    beatListeners_.emplace_back(nextId_, std::move(fn));
    return nextId_++;
}

int SourceBeatDetector::AddSpectrumListener(SpectrumListener fn) {
    spectrumListeners_.emplace_back(nextId_, std::move(fn));
    return nextId_++;
}

void SourceBeatDetector::RemoveListener(int id) {
    std::erase_if(beatListeners_, [id](const auto& l) { return l.first == id; });
    std::erase_if(spectrumListeners_, [id](const auto& l) { return l.first == id; });
}

// Averages neighbouring bins into each band. The 1024 window gives 513 bins; with 32 bands, band 0
// covers bins 0 to 15 and band 31 covers 496 to 512. With more bands than bins, each band still
// gets one bin and neighbours repeat it. Needs a live tracker_.
std::vector<float> SourceBeatDetector::FoldBands() const {
    const int bins = static_cast<int>(tracker_->spectrum->length);
    const int bands = std::max(1, bandCount);
    std::vector<float> out(static_cast<size_t>(bands), 0.0f);
    const float scale = 2.0f / static_cast<float>(kWindowSize);
    for (int b = 0; b < bands; ++b) {
        const int from = b * bins / bands, to = std::max(from + 1, (b + 1) * bins / bands);
        float sum = 0.0f;
        for (int i = from; i < to && i < bins; ++i) sum += tracker_->spectrum->norm[i];
        out[static_cast<size_t>(b)] = sum / static_cast<float>(to - from) * scale;
    }
    return out;
}

void SourceBeatDetector::AnalyseHop(bool& spectrumReady) {
    std::copy_n(pending_.begin(), kHopSize, tracker_->hop->data);
    pending_.erase(pending_.begin(), pending_.begin() + kHopSize);
    aubio_tempo_do(tracker_->tempo, tracker_->hop, tracker_->out);
    aubio_pvoc_do(tracker_->pvoc, tracker_->hop, tracker_->spectrum);
    spectrumReady = true;
    // A zero here means that this hop held no beat.
    if (tracker_->out->data[0] == 0.0f) return;
    ++beats_;
    auto copy = beatListeners_;   // a listener may remove itself
    for (auto& [id, fn] : copy)
        if (fn) fn();
}

void SourceBeatDetector::Feed(const float* samples, size_t count, int sampleRate) {
    if (!samples || count == 0 || sampleRate <= 0) return;
    // A new rate needs a new tracker, and leftover samples of the old rate must not be mixed into
    // it. If the build fails the tracker is dropped, so the next Feed tries again.
    if (!tracker_ || tracker_->rate != sampleRate) {
        tracker_ = std::make_unique<Tracker>(sampleRate);
        pending_.clear();
        if (!tracker_->ok()) {
            Debug::LogError("SourceBeatDetector: the beat tracker cannot run at " + std::to_string(sampleRate) + " Hz");
            tracker_.reset();
            return;
        }
    }
    bool spectrumReady = false;
    for (size_t i = 0; i < count; ++i) {
        const float s = samples[i];
        // A NaN or infinity would spread through the whole analysis, so it is taken as silence.
        pending_.push_back(std::isfinite(s) ? s : 0.0f);
        // Checked after each sample, so pending_ never exceeds one hop. Feeding 735 samples to an
        // empty buffer analyses two hops and leaves 223.
        if (static_cast<int>(pending_.size()) >= kHopSize) AnalyseHop(spectrumReady);
        if (!tracker_) return;   // a listener ended the detector's object
    }
    if (!spectrumReady) return;
    const std::vector<float> bands = FoldBands();
    auto copy = spectrumListeners_;
    for (auto& [id, fn] : copy)
        if (fn) fn(bands);
}

void SourceBeatDetector::Listen(const AudioClipPtr& clip) {
    clip_ = clip;
    mono_.clear();
    lastFrame_ = 0;
    tracker_.reset();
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

void SourceBeatDetector::LateUpdate() {
    AudioSource* src = audioSource.get();
    if (!src) return;
    AudioClipPtr clip = src->clip();
    if (clip != clip_) Listen(clip);
    if (!clip_ || mono_.empty() || !src->isPlaying()) return;
    const int now = std::clamp(src->timeSamples(), 0, static_cast<int>(mono_.size()));
    // Either kind of jump only moves the mark, and nothing is fed this frame. At 44100 Hz, going
    // from frame 44100 to 100000 is 55900 frames, more than the one second allowed, so it is
    // skipped.
    if (now < lastFrame_ || now - lastFrame_ > static_cast<int>(kMaxCatchUpSeconds * static_cast<float>(clip_->frequency()))) {
        lastFrame_ = now;
        return;
    }
    const int from = lastFrame_;
    // The mark moves before Feed runs the listeners, so this stretch is not fed twice.
    lastFrame_ = now;
    if (now > from) Feed(mono_.data() + from, static_cast<size_t>(now - from), clip_->frequency());
}

}  // namespace nf
