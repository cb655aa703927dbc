#include "engine/analysis/beat_onset_analyzer.hpp"

#include "engine/audio/audio_decode.hpp"

#include <aubio/aubio.h>
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <cmath>
#include <numbers>
#include <utility>

namespace nf {
namespace {

// Sample rates outside this range are refused: below it there is no music to
// find, above it the file header is lying or corrupt.
constexpr int kMinSampleRate = 8000;
constexpr int kMaxSampleRate = 384000;
constexpr int kMaxChannels = 64;

struct AubioDeleter {
    void operator()(aubio_onset_t* o) const { del_aubio_onset(o); }
    void operator()(aubio_tempo_t* t) const { del_aubio_tempo(t); }
    void operator()(fvec_t* v) const { del_fvec(v); }
};
template <class T>
using AubioPtr = std::unique_ptr<T, AubioDeleter>;

struct SndfileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, SndfileCloser>;

template <class Feature>
std::span<const Feature> Between(const std::vector<Feature>& features, float from, float to) {
    if (!(from < to)) return {};  // also refuses NaN bounds
    auto less = [](const Feature& f, float t) { return f.timestamp < t; };
    auto first = std::lower_bound(features.begin(), features.end(), from, less);
    auto last = std::lower_bound(first, features.end(), to, less);
    return {first, last};
}

// Beats on each side of a beat whose intervals set its local tempo.
constexpr int kTempoNeighbourBeats = 4;

float MedianOf(std::vector<float>& values) {
    auto mid = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), mid, values.end());
    return *mid;
}

// A period brought into the octave of `reference` (within a factor of sqrt 2 of it).
float IntoOctaveOf(float period, float reference) {
    constexpr float kHalfOctave = std::numbers::sqrt2_v<float>;
    for (int i = 0; i < 8 && period < reference / kHalfOctave; ++i) period *= 2.0f;
    for (int i = 0; i < 8 && period > reference * kHalfOctave; ++i) period *= 0.5f;
    return period;
}

// Each beat's tempo becomes the settled tempo at that beat: 60 s over the median of the
// beat intervals around it in the final track, taken in the octave of the whole track's
// median interval. The tracker's own estimate at the moment a beat was found lags the
// track, and its first beats can fall on off-beats as well, an octave off; the track it
// settles on is not. A lone beat keeps the tracker's figure.
void SettleBeatTempos(std::vector<BeatFeature>& beats) {
    const int n = int(beats.size());
    if (n < 2) return;
    std::vector<float> intervals(size_t(n - 1));
    for (int i = 0; i + 1 < n; ++i) intervals[size_t(i)] = beats[size_t(i + 1)].timestamp - beats[size_t(i)].timestamp;
    std::vector<float> window = intervals;
    const float track = MedianOf(window);
    if (!(track > 0.0f)) return;
    for (int i = 0; i < n; ++i) {
        const int from = std::max(0, i - kTempoNeighbourBeats);
        const int to = std::min(n - 1, i + kTempoNeighbourBeats);  // intervals [from, to)
        window.assign(intervals.begin() + from, intervals.begin() + to);
        const float local = MedianOf(window);
        beats[size_t(i)].bpm = 60.0f / (local > 0.0f ? IntoOctaveOf(local, track) : track);
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Result

AnalysisResult::AnalysisResult(std::vector<OnsetFeature> onsets, std::vector<BeatFeature> beats,
                               float analysedSeconds)
    : onsets_(std::move(onsets)), beats_(std::move(beats)), analysedSeconds_(analysedSeconds) {}

std::span<const OnsetFeature> AnalysisResult::OnsetsBetween(float from, float to) const {
    return Between(onsets_, from, to);
}

std::span<const BeatFeature> AnalysisResult::BeatsBetween(float from, float to) const {
    return Between(beats_, from, to);
}

std::optional<float> AnalysisResult::FirstBeatBpm() const {
    if (beats_.empty()) return std::nullopt;
    return beats_.front().bpm;
}

const char* ToString(AnalysisState state) {
    switch (state) {
        case AnalysisState::Idle: return "idle";
        case AnalysisState::Running: return "running";
        case AnalysisState::Done: return "done";
        case AnalysisState::Failed: return "failed";
        case AnalysisState::Cancelled: return "cancelled";
    }
    return "unknown";
}

// ---------------------------------------------------------------------------
// Decoding

std::optional<PcmBuffer> DecodeAudioFile(const std::string& path, std::string* error) {
    std::string reason;
    auto decoded = DecodeAudioFileChecked(path, &reason);
    if (!decoded) {
        if (error) *error = "cannot read audio file " + path + ": " + reason;
        return std::nullopt;
    }
    PcmBuffer pcm;
    pcm.samples = std::move(decoded->pcm);
    pcm.channels = decoded->channels;
    pcm.sampleRate = decoded->frequency;
    return pcm;
}

// ---------------------------------------------------------------------------
// Sources: each hands out mono hops.

namespace detail {

struct AnalysisSource {
    virtual ~AnalysisSource() = default;
    // Prepares reading; on failure returns false with a message.
    virtual bool Open(std::string* error) = 0;
    virtual int channels() const = 0;
    virtual int sampleRate() const = 0;
    // Fills up to `frames` mono samples; returns how many (0 at the end).
    virtual int ReadMono(float* out, int frames) = 0;
};

}  // namespace detail

namespace {

void MixDown(const float* in, int channels, int frames, float* out) {
    if (channels == 1) {
        std::copy(in, in + frames, out);
    } else {
        const float scale = 1.0f / float(channels);
        for (int i = 0; i < frames; ++i) {
            float sum = 0.0f;
            for (int c = 0; c < channels; ++c) sum += in[size_t(i) * channels + c];
            out[i] = sum * scale;
        }
    }
    // Broken decoders can hand out NaN or infinity; they would poison the
    // detection functions for the rest of the clip.
    for (int i = 0; i < frames; ++i)
        if (!std::isfinite(out[i])) out[i] = 0.0f;
}

}  // namespace

namespace {

class PcmSource final : public detail::AnalysisSource {
public:
    PcmSource(std::span<const float> samples, int channels, int rate, std::shared_ptr<const void> owner)
        : samples_(samples), channels_(channels), rate_(rate), owner_(std::move(owner)) {}
    bool Open(std::string* error) override {
        if (!owner_) {
            *error = "no audio given";
            return false;
        }
        if (channels_ > 0 && samples_.size() % size_t(channels_) != 0) {
            *error = "audio sample count is not a whole number of frames";
            return false;
        }
        return true;
    }
    int channels() const override { return channels_; }
    int sampleRate() const override { return rate_; }
    int ReadMono(float* out, int frames) override {
        const int64_t left = int64_t(samples_.size() / size_t(channels_)) - pos_;
        const int n = int(std::min<int64_t>(frames, left));
        if (n <= 0) return 0;
        MixDown(samples_.data() + size_t(pos_) * channels_, channels_, n, out);
        pos_ += n;
        return n;
    }

private:
    std::span<const float> samples_;
    int channels_;
    int rate_;
    std::shared_ptr<const void> owner_;  // keeps samples_ alive
    int64_t pos_ = 0;
};

class FileSource final : public detail::AnalysisSource {
public:
    explicit FileSource(std::string path) : path_(std::move(path)) {}
    bool Open(std::string* error) override {
        file_.reset(sf_open(path_.c_str(), SFM_READ, &info_));
        if (!file_) {
            *error = "cannot read audio file " + path_ + ": " + sf_strerror(nullptr);
            return false;
        }
        return true;
    }
    int channels() const override { return info_.channels; }
    int sampleRate() const override { return info_.samplerate; }
    int ReadMono(float* out, int frames) override {
        block_.resize(size_t(frames) * info_.channels);
        sf_count_t got = sf_readf_float(file_.get(), block_.data(), frames);
        if (got <= 0) return 0;
        MixDown(block_.data(), info_.channels, int(got), out);
        return int(got);
    }

private:
    std::string path_;
    SF_INFO info_{};
    SndfilePtr file_;
    std::vector<float> block_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Analyser

BeatOnsetAnalyzer::BeatOnsetAnalyzer(AnalysisTuning tuning) : tuning_(std::move(tuning)) {}

BeatOnsetAnalyzer::~BeatOnsetAnalyzer() { CancelAndWait(); }

void BeatOnsetAnalyzer::Start(std::shared_ptr<const PcmBuffer> pcm, float segmentSeconds) {
    std::span<const float> samples;
    int channels = 0, rate = 0;
    if (pcm) {
        samples = pcm->samples;
        channels = pcm->channels;
        rate = pcm->sampleRate;
    }
    Launch(std::make_unique<PcmSource>(samples, channels, rate, std::move(pcm)), segmentSeconds);
}

void BeatOnsetAnalyzer::Start(std::span<const float> interleaved, int channels, int sampleRate,
                              std::shared_ptr<const void> owner, float segmentSeconds) {
    Launch(std::make_unique<PcmSource>(interleaved, channels, sampleRate, std::move(owner)),
           segmentSeconds);
}

void BeatOnsetAnalyzer::StartFile(std::string path, float segmentSeconds) {
    Launch(std::make_unique<FileSource>(std::move(path)), segmentSeconds);
}

void BeatOnsetAnalyzer::Cancel() { cancel_.store(true, std::memory_order_relaxed); }

void BeatOnsetAnalyzer::CancelAndWait() {
    Cancel();
    if (worker_.joinable()) worker_.join();
}

AnalysisState BeatOnsetAnalyzer::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

std::string BeatOnsetAnalyzer::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

std::shared_ptr<const AnalysisResult> BeatOnsetAnalyzer::result() const {
    std::lock_guard lock(mutex_);
    return result_;
}

void BeatOnsetAnalyzer::Launch(std::unique_ptr<detail::AnalysisSource> source, float segmentSeconds) {
    CancelAndWait();
    cancel_.store(false, std::memory_order_relaxed);
    done_.store(false, std::memory_order_relaxed);
    analysedSeconds_.store(0.0f, std::memory_order_relaxed);
    {
        std::lock_guard lock(mutex_);
        state_ = AnalysisState::Running;
        error_.clear();
        result_.reset();
    }
    try {
        worker_ = std::thread([this, src = std::move(source), segmentSeconds]() mutable {
            Run(std::move(src), segmentSeconds);
        });
    } catch (const std::system_error& e) {
        Finish(AnalysisState::Failed, std::string("cannot start the analysis thread: ") + e.what());
    }
}

void BeatOnsetAnalyzer::Publish(std::shared_ptr<const AnalysisResult> snapshot) {
    std::lock_guard lock(mutex_);
    result_ = std::move(snapshot);
}

void BeatOnsetAnalyzer::Finish(AnalysisState state, std::string message) {
    {
        std::lock_guard lock(mutex_);
        state_ = state;
        error_ = std::move(message);
        // A failed or cancelled analysis leaves no half result behind.
        if (state != AnalysisState::Done) result_.reset();
    }
    done_.store(true, std::memory_order_release);
}

void BeatOnsetAnalyzer::Run(std::unique_ptr<detail::AnalysisSource> source, float segmentSeconds) {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    const AnalysisTuning& t = tuning_;

    std::string error;
    if (!source->Open(&error)) return Finish(AnalysisState::Failed, error);
    const int channels = source->channels();
    const int rate = source->sampleRate();
    if (channels <= 0 || channels > kMaxChannels)
        return Finish(AnalysisState::Failed,
                      "unsupported channel count " + std::to_string(channels));
    if (rate < kMinSampleRate || rate > kMaxSampleRate)
        return Finish(AnalysisState::Failed, "unsupported sample rate " + std::to_string(rate));
    if (t.hopSize <= 0 || t.bufferSize < t.hopSize)
        return Finish(AnalysisState::Failed, "bad analysis window: buffer " +
                                                 std::to_string(t.bufferSize) + ", hop " +
                                                 std::to_string(t.hopSize));

    const uint_t buf = uint_t(t.bufferSize), hop = uint_t(t.hopSize), sr = uint_t(rate);
    AubioPtr<aubio_onset_t> onset(new_aubio_onset(t.onsetMethod.c_str(), buf, hop, sr));
    if (!onset) return Finish(AnalysisState::Failed, "unknown onset method " + t.onsetMethod);
    AubioPtr<aubio_tempo_t> tempo(new_aubio_tempo(t.tempoMethod.c_str(), buf, hop, sr));
    if (!tempo) return Finish(AnalysisState::Failed, "unknown tempo method " + t.tempoMethod);
    aubio_onset_set_threshold(onset.get(), t.onsetThreshold);
    aubio_onset_set_minioi_s(onset.get(), t.minInterOnsetSeconds);
    // aubio gates silence on the hop where a feature is reported, which is a few
    // hops after the sound: a click in digital silence is reported in a silent
    // hop and dropped. Its gates are switched off (a hop of zeros is -inf dB,
    // never below -inf) and the gate is applied here to the sound itself.
    aubio_onset_set_silence(onset.get(), -INFINITY);
    aubio_tempo_set_silence(tempo.get(), -INFINITY);

    AubioPtr<fvec_t> in(new_fvec(hop));
    AubioPtr<fvec_t> onsetOut(new_fvec(1));
    AubioPtr<fvec_t> tempoOut(new_fvec(2));
    if (!in || !onsetOut || !tempoOut) return Finish(AnalysisState::Failed, "out of memory");

    const double secondsPerFrame = 1.0 / double(rate);
    // The segment is a caller's number: NaN, negative or huge values must not
    // reach the frame arithmetic. At most an hour, at least one hop.
    const double segment =
        std::isfinite(segmentSeconds) ? std::clamp(double(segmentSeconds), 0.0, 3600.0) : 0.0;
    const int64_t segmentFrames = std::max<int64_t>(hop, int64_t(std::llround(segment * rate)));
    int64_t nextPublish = segmentFrames;

    std::vector<OnsetFeature> onsets;
    std::vector<BeatFeature> beats;
    float peakSinceLastOnset = 0.0f;
    int64_t framesRead = 0;
    uint64_t hops = 0;
    // End frame of the latest hop louder than the silence threshold.
    int64_t lastLoudEnd = -1;
    // A beat counts when there was sound within this many frames before it.
    const int64_t beatSilenceFrames = rate;

    const float maxLength = std::max(t.maxOnsetLength, 0.0f);
    // Lengths of the last feature of each track stay open until the next one;
    // a snapshot closes them provisionally.
    auto snapshot = [&](float seconds) {
        std::vector<OnsetFeature> o = onsets;
        std::vector<BeatFeature> b = beats;
        if (!o.empty()) o.back().length = std::clamp(seconds - o.back().timestamp, 0.0f, maxLength);
        if (!b.empty()) {
            const float period = float(aubio_tempo_get_period_s(tempo.get()));
            b.back().length = period > 0.0f ? period : 0.0f;
        }
        SettleBeatTempos(b);
        return std::make_shared<const AnalysisResult>(std::move(o), std::move(b), seconds);
    };

    for (;;) {
        if (cancel_.load(std::memory_order_relaxed))
            return Finish(AnalysisState::Cancelled, "analysis cancelled");
        if ((++hops & 31u) == 0 &&
            std::chrono::duration<float>(Clock::now() - started).count() > t.timeLimitSeconds)
            return Finish(AnalysisState::Failed, "analysis took longer than " +
                                                     std::to_string(int(t.timeLimitSeconds)) +
                                                     " s");

        const int got = source->ReadMono(in->data, int(hop));
        if (got <= 0) break;
        std::fill(in->data + got, in->data + hop, 0.0f);  // pad the last hop
        framesRead += got;
        double energy = 0.0;
        for (uint_t i = 0; i < hop; ++i) energy += double(in->data[i]) * in->data[i];
        if (energy > 0.0 && 10.0 * std::log10(energy / double(hop)) > t.silenceDb)
            lastLoudEnd = framesRead;

        aubio_onset_do(onset.get(), in.get(), onsetOut.get());
        peakSinceLastOnset = std::max(peakSinceLastOnset, float(aubio_onset_get_descriptor(onset.get())));
        if (onsetOut->data[0] != 0) {
            const int64_t atFrame = int64_t(aubio_onset_get_last(onset.get()));
            const float at = float(double(atFrame) * secondsPerFrame);
            if (lastLoudEnd > atFrame && (onsets.empty() || at > onsets.back().timestamp)) {
                if (!onsets.empty())
                    onsets.back().length = std::min(at - onsets.back().timestamp, maxLength);
                onsets.push_back({at, 0.0f, std::max(peakSinceLastOnset, 0.0f)});
            }
            peakSinceLastOnset = 0.0f;
        }

        aubio_tempo_do(tempo.get(), in.get(), tempoOut.get());
        if (tempoOut->data[0] != 0) {
            const int64_t atFrame = int64_t(aubio_tempo_get_last(tempo.get()));
            const float at = float(double(atFrame) * secondsPerFrame);
            if (lastLoudEnd > atFrame - beatSilenceFrames &&
                (beats.empty() || at > beats.back().timestamp)) {
                if (!beats.empty()) beats.back().length = at - beats.back().timestamp;
                beats.push_back({at, 0.0f, float(aubio_tempo_get_bpm(tempo.get()))});
            }
        }

        if (framesRead >= nextPublish) {
            const float seconds = float(double(framesRead) * secondsPerFrame);
            analysedSeconds_.store(seconds, std::memory_order_relaxed);
            Publish(snapshot(seconds));
            nextPublish += segmentFrames;
        }
        if (got < int(hop)) break;
    }

    if (framesRead == 0) return Finish(AnalysisState::Failed, "audio clip is empty");
    const float clipSeconds = float(double(framesRead) * secondsPerFrame);
    // Features are reported a few hops late; none may lie past the end.
    while (!onsets.empty() && onsets.back().timestamp >= clipSeconds) onsets.pop_back();
    while (!beats.empty() && beats.back().timestamp >= clipSeconds) beats.pop_back();
    analysedSeconds_.store(clipSeconds, std::memory_order_relaxed);
    Publish(snapshot(clipSeconds));
    Finish(AnalysisState::Done, {});
}

}  // namespace nf
