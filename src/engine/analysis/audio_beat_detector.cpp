/*
 * Cuts incoming samples into hops of fixed size, runs each through aubio's tempo tracker and phase
 * vocoder, and reports beats and spectrum bands to listeners. Feed drives it: beat listeners fire
 * inside AnalyseHop for the hop that holds the beat, while spectrum listeners are called at most
 * once per Feed, with the bands of its last full hop. Update supplies Feed from the mixer's
 * captured output when listenToMixer is set. The aubio state is built on the first usable Feed and
 * rebuilt when the sample rate changes.
 */
#include "engine/analysis/audio_beat_detector.hpp"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.hpp"
#include "engine/core/fields.hpp"

namespace nf {

// Owns the raw aubio objects. A constructor call that fails leaves a null pointer, so the
// destructor tests each one and ok() must hold before use.
struct AudioBeatDetector::Aubio {
    int rate = 0;
    aubio_tempo_t* tempo = nullptr;
    aubio_pvoc_t* pvoc = nullptr;
    fvec_t* hop = nullptr;
    fvec_t* tempoOut = nullptr;
    cvec_t* spectrum = nullptr;

    explicit Aubio(int sampleRate) : rate(sampleRate) {
        const auto win = uint_t(kWindowSize), step = uint_t(kHopSize);
        tempo = new_aubio_tempo("default", win, step, uint_t(sampleRate));
        pvoc = new_aubio_pvoc(win, step);
        hop = new_fvec(step);
        tempoOut = new_fvec(1);
        spectrum = new_cvec(win);
    }
    ~Aubio() {
        if (tempo) del_aubio_tempo(tempo);
        if (pvoc) del_aubio_pvoc(pvoc);
        if (hop) del_fvec(hop);
        if (tempoOut) del_fvec(tempoOut);
        if (spectrum) del_cvec(spectrum);
    }
    bool ok() const { return tempo && pvoc && hop && tempoOut && spectrum; }
};

// Defined here because deleting the held Aubio needs its full type, which only this file has.
AudioBeatDetector::AudioBeatDetector() = default;
AudioBeatDetector::~AudioBeatDetector() = default;

int AudioBeatDetector::AddBeatListener(BeatListener fn) {
    // Both lists draw ids from one counter, so RemoveListener can search both without hitting the
    // wrong listener.
    beatListeners_.emplace_back(nextId_, std::move(fn));
    return nextId_++;
}

int AudioBeatDetector::AddSpectrumListener(SpectrumListener fn) {
    spectrumListeners_.emplace_back(nextId_, std::move(fn));
    return nextId_++;
}

void AudioBeatDetector::RemoveListener(int id) {
    std::erase_if(beatListeners_, [id](const auto& l) { return l.first == id; });
    std::erase_if(spectrumListeners_, [id](const auto& l) { return l.first == id; });
}

// Drops samples still waiting, since they may belong to the old rate; listeners stay. On failure
// aubio_ is left null, so Feed gives up and tries again on its next call.
void AudioBeatDetector::Reset(int sampleRate) {
    aubio_ = std::make_unique<Aubio>(sampleRate);
    if (!aubio_->ok()) aubio_.reset();
    pending_.clear();
}

std::vector<float> AudioBeatDetector::FoldBands() const {
    const int bins = int(aubio_->spectrum->length);
    const int bands = std::max(1, bandCount);
    std::vector<float> out(size_t(bands), 0.0f);
    const float scale = 2.0f / float(kWindowSize);
    for (int b = 0; b < bands; ++b) {
        // Integer bounds cover the bins without gaps: 513 bins in 8 bands give 0..64 first and
        // 448..513 last, ends excluded. With more bands than bins, from + 1 keeps one bin in each
        // band and avoids dividing by zero.
        const int from = b * bins / bands, to = std::max(from + 1, (b + 1) * bins / bands);
        float sum = 0.0f;
        for (int i = from; i < to && i < bins; ++i) sum += aubio_->spectrum->norm[i];
        out[size_t(b)] = sum / float(to - from) * scale;
    }
    return out;
}

// Needs at least kHopSize samples in pending_ and a live aubio_.
void AudioBeatDetector::AnalyseHop(bool& spectrumReady) {
    std::copy_n(pending_.begin(), kHopSize, aubio_->hop->data);
    pending_.erase(pending_.begin(), pending_.begin() + kHopSize);
    aubio_tempo_do(aubio_->tempo, aubio_->hop, aubio_->tempoOut);
    aubio_pvoc_do(aubio_->pvoc, aubio_->hop, aubio_->spectrum);
    // Set before the beat test, so hops without a beat still report a spectrum.
    spectrumReady = true;
    if (aubio_->tempoOut->data[0] == 0.0f) return;
    ++beats_;
    auto copy = beatListeners_;   // a listener may remove itself
    for (auto& [id, fn] : copy)
        if (fn) fn();
}

void AudioBeatDetector::Feed(const float* samples, size_t count, int sampleRate) {
    if (!samples || count == 0 || sampleRate <= 0) return;
    if (!aubio_ || aubio_->rate != sampleRate) Reset(sampleRate);
    if (!aubio_) return;
    bool spectrumReady = false;
    for (size_t i = 0; i < count; ++i) {
        const float s = samples[i];
        // A NaN or infinity would spread through the analysis state, so it becomes silence.
        pending_.push_back(std::isfinite(s) ? s : 0.0f);
        // Testing after each push removes a hop as soon as it is full; a shorter rest waits for
        // the next Feed.
        if (int(pending_.size()) >= kHopSize) AnalyseHop(spectrumReady);
    }
    if (!spectrumReady) return;
    const std::vector<float> bands = FoldBands();
    auto copy = spectrumListeners_;
    for (auto& [id, fn] : copy)
        if (fn) fn(bands);
}

void AudioBeatDetector::OnEnable() {
    if (listenToMixer) AudioSystem::Instance()->SetOutputCapture(true);
}

void AudioBeatDetector::OnDisable() {
    if (listenToMixer) AudioSystem::Instance()->SetOutputCapture(false);
}

void AudioBeatDetector::Update() {
    if (!listenToMixer) return;
    const std::shared_ptr<AudioSystem>& system = AudioSystem::Instance();
    if (!system->hasDevice()) return;
    // Passing the current output rate lets Feed rebuild the trackers when it changes.
    if (system->TakeCapturedOutput(capture_) > 0) Feed(capture_.data(), capture_.size(), system->outputRate());
}

void AudioBeatDetector::VisitFields(FieldVisitor& v, AudioBeatDetector& self) {
    v.field("bandCount", self.bandCount);
    v.field("listenToMixer", self.listenToMixer);
}

}  // namespace nf
