#pragma once
// Beat and onset analysis of a player's own audio, for custom-song rounds.
//
// One analyser object owns one worker thread. Start it on decoded PCM (or on a
// file it decodes itself); the worker mixes the audio down to mono and runs
// aubio's onset detector and beat tracker side by side over the same hops, in a
// single pass. The main thread polls IsDone() once per frame, then checks
// state() and takes result().
//
//   nf::BeatOnsetAnalyzer analyzer;
//   analyzer.Start(pcm, 5.0f);                 // or StartFile(path, 5.0f)
//   ...each frame: if (analyzer.IsDone()) {
//       if (analyzer.state() == nf::AnalysisState::Done) {
//           std::shared_ptr<const nf::AnalysisResult> r = analyzer.result();
//           for (const nf::OnsetFeature& o : r->OnsetsBetween(from, to)) ...
//       } else { log analyzer.error(); back to the menu }
//   }
//
// The length parameter of Start is the publishing segment: the worker hands a
// fresh snapshot of everything found so far to result() after every segment of
// that many seconds of audio, so a caller may show progress or peek early. The
// final result (every length settled) is the one read after IsDone() with state
// Done.
//
// Failures never throw and never crash: empty audio, absurd channel counts or
// sample rates, unreadable files, an overrun of the time limit and cancellation
// all end with IsDone() true, a state other than Done and a message in error().
// Silent audio is not a failure: it ends Done with both tracks empty. A failed
// or cancelled analysis leaves result() empty. The worker never logs and never
// calls back: the caller logs error() on the main thread.
//
// Start, StartFile, Cancel and destruction belong to one thread (the main
// thread); the getters may be called from any thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace nf {

namespace detail {
struct AnalysisSource;
}

// Interleaved float PCM, as decoded from a clip.
struct PcmBuffer {
    std::vector<float> samples;  // frames * channels values, interleaved
    int channels = 0;
    int sampleRate = 0;

    int64_t frames() const { return channels > 0 ? int64_t(samples.size()) / channels : 0; }
};

// Decodes a whole file with the checked decoder (audio_decode.hpp). Returns nothing
// and fills *error when the file cannot be read, is cut short or is too long.
std::optional<PcmBuffer> DecodeAudioFile(const std::string& path, std::string* error = nullptr);

// Every tuning choice of the analysis, in one place. The defaults were tuned on
// synthesised click tracks at 90 to 150 bpm, bare and over a soft sustained pad,
// so that onsets are found within +-50 ms and the tempo within +-2 bpm.
struct AnalysisTuning {
    // Onset detection function. "hfc" (high-frequency content) reacts to the
    // broadband attack of percussive hits and hardly at all to the slow swell of
    // pads and held chords, which are what lie under beats in most songs.
    std::string onsetMethod = "hfc";
    // Beat tracker's own detection function ("default" is aubio's choice, the
    // one its command-line tracker uses).
    std::string tempoMethod = "default";
    // FFT window and hop in frames, shared by both detectors so one hop of mono
    // feeds both. 512/256 at 44.1 kHz is an 11.6 ms window and a 5.8 ms step.
    // The onsets would be fine with a 512 hop, but the tracker measures the beat
    // period in hops: at 512 a 150 bpm beat (34.45 hops) reads as 152.5 bpm,
    // at 256 it stays within 1 bpm.
    int bufferSize = 512;
    int hopSize = 256;
    // Peak-picking threshold of the onset detector (0.1 more onsets .. 1 fewer).
    float onsetThreshold = 0.3f;
    // Onsets in hops quieter than this (dBFS mean power) are dropped, and beats
    // with no such sound in the second before them. -70 dB passes a soft pad
    // and drops dither and encoder noise.
    float silenceDb = -70.0f;
    // Two onsets closer than this are one onset: no player can tap a note pair
    // 50 ms apart on one lane, and flams would otherwise double the notes.
    float minInterOnsetSeconds = 0.05f;
    // An onset lasts until the next one, but never longer than this.
    float maxOnsetLength = 1.0f;
    // The whole analysis must end within this wall-clock time, or it fails
    // (a caller waiting for IsDone never waits forever).
    float timeLimitSeconds = 60.0f;
};

struct OnsetFeature {
    float timestamp;  // seconds from the start of the clip
    float length;     // seconds to the next onset, capped at maxOnsetLength
                      // (the last onset: to the end of the clip, same cap)
    float strength;   // peak of the onset detection function at this onset (>= 0)
};

struct BeatFeature {
    float timestamp;  // seconds from the start of the clip
    float length;     // seconds to the next beat (the last beat: one beat period)
    float bpm;        // the settled tempo at this beat: 60 s over the median interval
                      // of the beats around it, in the octave of the whole track
};

// The analysis of one clip: both tracks in time order. Immutable once published.
class AnalysisResult {
public:
    AnalysisResult() = default;
    AnalysisResult(std::vector<OnsetFeature> onsets, std::vector<BeatFeature> beats,
                   float analysedSeconds);

    std::span<const OnsetFeature> onsets() const { return onsets_; }
    std::span<const BeatFeature> beats() const { return beats_; }

    // Features with from <= timestamp < to, by binary search; no allocation.
    // Consecutive windows [a, b), [b, c) see every feature exactly once.
    std::span<const OnsetFeature> OnsetsBetween(float from, float to) const;
    std::span<const BeatFeature> BeatsBetween(float from, float to) const;

    // The tempo of the first beat, or nothing when no beat was found.
    std::optional<float> FirstBeatBpm() const;

    // Seconds of audio this result covers (the clip length once final).
    float analysedSeconds() const { return analysedSeconds_; }

private:
    std::vector<OnsetFeature> onsets_;
    std::vector<BeatFeature> beats_;
    float analysedSeconds_ = 0.0f;
};

enum class AnalysisState {
    Idle,       // never started
    Running,    // the worker is analysing
    Done,       // finished; result() is final
    Failed,     // bad input, unreadable file or time limit; see error()
    Cancelled,  // Cancel() or a new Start() stopped it
};

const char* ToString(AnalysisState state);

class BeatOnsetAnalyzer {
public:
    explicit BeatOnsetAnalyzer(AnalysisTuning tuning = {});
    ~BeatOnsetAnalyzer();  // cancels a running analysis and joins the worker
    BeatOnsetAnalyzer(const BeatOnsetAnalyzer&) = delete;
    BeatOnsetAnalyzer& operator=(const BeatOnsetAnalyzer&) = delete;

    // Starts analysing; a running analysis is cancelled first. The PCM is shared,
    // so the caller may drop its clip while the worker reads. segmentSeconds is
    // the publishing segment (see above); values below one hop are raised to it.
    void Start(std::shared_ptr<const PcmBuffer> pcm, float segmentSeconds);
    // The same for samples held elsewhere (a clip's own storage): `owner` keeps
    // `interleaved` alive until the worker is done with it; no copy is made.
    void Start(std::span<const float> interleaved, int channels, int sampleRate,
               std::shared_ptr<const void> owner, float segmentSeconds);
    // Decodes the file on the worker as it analyses (one read of the file).
    void StartFile(std::string path, float segmentSeconds);

    // Asks the worker to stop; returns at once. IsDone() follows shortly with
    // state Cancelled (unless the analysis had already ended).
    void Cancel();
    // Cancel and wait for the worker to end.
    void CancelAndWait();

    // The done flag: true once the analysis has ended in any way.
    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    AnalysisState state() const;
    std::string error() const;  // empty unless Failed or Cancelled
    // Latest snapshot: nothing before the first segment; final once Done.
    std::shared_ptr<const AnalysisResult> result() const;
    // Seconds of audio analysed so far.
    float analysedSeconds() const { return analysedSeconds_.load(std::memory_order_relaxed); }

    const AnalysisTuning& tuning() const { return tuning_; }

private:
    void Launch(std::unique_ptr<detail::AnalysisSource> source, float segmentSeconds);
    void Run(std::unique_ptr<detail::AnalysisSource> source, float segmentSeconds);
    void Publish(std::shared_ptr<const AnalysisResult> snapshot);
    void Finish(AnalysisState state, std::string message);

    AnalysisTuning tuning_;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
    std::atomic<float> analysedSeconds_{0.0f};
    mutable std::mutex mutex_;  // guards state_, error_, result_
    AnalysisState state_ = AnalysisState::Idle;
    std::string error_;
    std::shared_ptr<const AnalysisResult> result_;
};

}  // namespace nf
