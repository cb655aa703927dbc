/*
 * Synthesises click tracks whose onset times are known, runs them through the analyser and
 * compares the onsets, beats and tempo it returns with that truth. A test starts an analyser,
 * which works on a thread of its own, polls until it reports being done, and then reads the state,
 * the error text and a shared result. Audio goes in as a buffer, as a borrowed span with its
 * owner, or as a file path. Later tests cover window queries on a finished result, rejected input,
 * degenerate audio, and the worker's cancel, restart, destruction and time limit. Finishing
 * includes failing and being cancelled, so a test has to look at the state before it trusts a
 * result.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <limits>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <random>
#include <thread>

#include "engine/analysis/beat_onset_analyzer.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Both the synthesis and the checks convert between frames and seconds with this rate, so truth
// times and detected times share one clock.
constexpr int kRate = 44100;

// The audio and its answer key, filled in the same loop so that they cannot drift apart.
struct ClickTrack {
    // Held by shared pointer because the analyser takes a share of its own and reads the samples
    // from its worker thread.
    std::shared_ptr<nf::PcmBuffer> pcm;
    // In ascending order, which FMeasure relies on.
    std::vector<float> clicks;  // true onset times, seconds
};

// A click every beat from `firstClick` on: a 6 ms burst of decaying noise and a
// 2 kHz ping, like a metronome. `pad` adds a soft sustained chord (three sines)
// and faint noise under it, fading in over the first second.
ClickTrack MakeClickTrack(float bpm, float seconds, bool pad, int channels = 2,
                          float firstClick = 0.5f, float clickGain = 0.6f) {
    // The peak stays below full scale with the default gain: the pad reaches at most 3 * 0.05 +
    // 0.01 = 0.16 and a click at most 0.6, so their sum of 0.76 survives a 16-bit file without
    // clipping.
    ClickTrack t;
    const int64_t frames = int64_t(seconds * kRate);
    std::vector<float> mono(size_t(frames), 0.0f);
    // A fixed seed makes the track the same on each run, so a failing case can be repeated. The
    // pad draws from this generator first, so the click noise differs between a bare and a padded
    // track.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    if (pad) {
        const float freqs[] = {220.0f, 277.18f, 329.63f};
        for (int64_t i = 0; i < frames; ++i) {
            const float time = float(i) / kRate;
            // Time in seconds doubles as the gain until it reaches 1: a first click at 0.5 s
            // sounds over a half-level pad. Without the fade the chord's own start would be an
            // onset missing from the truth list.
            const float fade = std::min(1.0f, time);
            float v = 0.0f;
            for (float f : freqs) v += 0.05f * std::sin(2.0f * std::numbers::pi_v<float> * f * time);
            v += 0.01f * noise(rng);
            mono[size_t(i)] = fade * v;
        }
    }
    // 0.006 * 44100 is 264.6, cut to 264 samples.
    const int clickLen = int(0.006f * kRate);
    // Stopping 0.05 s before the end leaves room for a whole burst. At 120 bpm over 60 s the
    // clicks run from 0.5 to 59.5 s, which makes 119 of them.
    for (float at = firstClick; at < seconds - 0.05f; at += 60.0f / bpm) {
        // The accumulated float is recorded, and the burst below is placed from the same value, so
        // rounding in the repeated addition moves truth and audio together.
        t.clicks.push_back(at);
        const int64_t start = int64_t(std::llround(double(at) * kRate));
        for (int k = 0; k < clickLen && start + k < frames; ++k) {
            // The decay constant is about 66 samples, so by the last of the 264 the level is down
            // to about 2% and the cut makes no audible second edge.
            const float env = std::exp(-float(k) / (0.0015f * kRate));
            const float ping = std::sin(2.0f * std::numbers::pi_v<float> * 2000.0f * float(k) / kRate);
            // Added rather than assigned, to keep the pad underneath.
            mono[size_t(start + k)] += clickGain * env * (0.6f * noise(rng) + 0.4f * ping);
        }
    }
    t.pcm = std::make_shared<nf::PcmBuffer>();
    t.pcm->channels = channels;
    t.pcm->sampleRate = kRate;
    t.pcm->samples.resize(size_t(frames) * channels);
    // Samples are interleaved by frame and each channel gets the same mono value, so mixing the
    // channels down by averaging gives the mono track back.
    for (int64_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) t.pcm->samples[size_t(i) * channels + c] = mono[size_t(i)];
    return t;
}

// Greedy one-to-one match of detections to truth within +-tolerance.
double FMeasure(std::span<const nf::OnsetFeature> found, const std::vector<float>& truth,
                float tolerance) {
    // No detections or no truth would divide by zero below; both count as a complete miss.
    if (found.empty() || truth.empty()) return 0.0;
    size_t matched = 0, j = 0;
    // Both lists must be in ascending time order, since j moves forward and does not return.
    // Detections too early for this click are also too early for the later ones, so they are
    // dropped for good.
    for (float t : truth) {
        while (j < found.size() && found[j].timestamp < t - tolerance) ++j;
        // A matched detection is used up. If one click is reported twice, the second report finds
        // no partner and lowers the precision.
        if (j < found.size() && std::fabs(found[j].timestamp - t) <= tolerance) {
            ++matched;
            ++j;
        }
    }
    // With 20 clicks, 20 detections and 18 matches, precision and recall are both 0.9 and so is
    // the result. Extra detections pull down the first, missed clicks the second.
    const double precision = double(matched) / double(found.size());
    const double recall = double(matched) / double(truth.size());
    // With nothing matched both terms are zero, and the test avoids 0 / 0.
    return precision + recall > 0 ? 2 * precision * recall / (precision + recall) : 0.0;
}

// Returns true for any ending, failure and cancellation included, and false when the limit passes
// first. An analyser that was not started is not done either, so it would use up the whole limit.
bool WaitDone(const nf::BeatOnsetAnalyzer& a, std::chrono::seconds limit = 120s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!a.IsDone()) {
        // Checked after IsDone has said no, so an analysis that finishes during the last sleep
        // still counts as finished.
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Accuracy on click tracks

struct AccuracyCase {
    // Sets the click spacing, the expected tempo and the test's name.
    float bpm;
    bool pad;
};

// Runs the same checks for each tempo with and without the pad.
class AnalysisClickTrack : public testing::TestWithParam<AccuracyCase> {};

// At the highest tempo here, 150 bpm, clicks are 0.4 s apart, so the 0.05 s tolerance windows
// cannot overlap and a detection can belong to one click at most.
TEST_P(AnalysisClickTrack, FindsEveryClickAndTheTempo) {
    const auto [bpm, pad] = GetParam();
    const ClickTrack track = MakeClickTrack(bpm, 60.0f, pad);

    nf::BeatOnsetAnalyzer analyzer;
    analyzer.Start(track.pcm, 5.0f);
    ASSERT_TRUE(WaitDone(analyzer));
    // The error text is printed with the state, since a failed analysis also ends the wait.
    ASSERT_EQ(analyzer.state(), nf::AnalysisState::Done) << analyzer.error();
    auto result = analyzer.result();
    ASSERT_TRUE(result);

    const double f = FMeasure(result->onsets(), track.clicks, 0.05f);
    EXPECT_GE(f, 0.95) << "onsets found " << result->onsets().size() << " of "
                       << track.clicks.size();
    // Asserted, because the next line dereferences the optional.
    ASSERT_TRUE(result->FirstBeatBpm().has_value());
    EXPECT_NEAR(*result->FirstBeatBpm(), bpm, 2.0f);
    EXPECT_NEAR(result->analysedSeconds(), 60.0f, 0.01f);

    // Beats: in order, every length the gap to the next, tempo held throughout.
    const auto beats = result->beats();
    // At 120 bpm this asks for more than 96 beats out of roughly 120. It also keeps the loop below
    // from passing on an empty list.
    ASSERT_GT(beats.size(), size_t(60.0f * bpm / 60.0f * 0.8f));
    // The last beat has no successor to measure against, so it is left out. Writing i + 1 < size
    // rather than i < size - 1 avoids unsigned wrap-around when the list is empty.
    for (size_t i = 0; i + 1 < beats.size(); ++i) {
        EXPECT_NEAR(beats[i].length, beats[i + 1].timestamp - beats[i].timestamp, 1e-4f);
        EXPECT_NEAR(beats[i].bpm, bpm, 2.0f) << "beat " << i << " at " << beats[i].timestamp;
    }
    // Onsets: lengths are the gap to the next onset, capped.
    const auto onsets = result->onsets();
    for (size_t i = 0; i + 1 < onsets.size(); ++i) {
        const float gap = onsets[i + 1].timestamp - onsets[i].timestamp;
        // The cap is read from the analyser's own tuning, so the check follows a changed default.
        EXPECT_NEAR(onsets[i].length, std::min(gap, analyzer.tuning().maxOnsetLength), 1e-4f);
        EXPECT_GT(onsets[i].strength, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Tempos, AnalysisClickTrack,
                         testing::Values(AccuracyCase{120, false}, AccuracyCase{90, false},
                                         AccuracyCase{150, false}, AccuracyCase{120, true},
                                         AccuracyCase{90, true}, AccuracyCase{150, true}),
                         [](const auto& testInfo) {
                             // Test names must be unique within the suite and made of letters,
                             // digits and underscores. The tempo is cut to a whole number, giving
                             // 120Bare or 120WithPad; two tempos with the same whole part would
                             // clash.
                             return std::to_string(int(testInfo.param.bpm)) +
                                    (testInfo.param.pad ? "WithPad" : "Bare");
                         });

// The first beat's tempo is the tempo the track settles on, not the tracker's first guess:
// it agrees with the median beat interval of the whole track, in the same octave. The
// tracks are steady beats with soft off-beat clicks between them (as hats play eighths
// over a kick), bare or over a pad: the off-beats are what make the tracker's early guess
// double the tempo.
struct FirstBeatCase {
    float bpm;
    bool pad;
};

// A separate fixture type, so the off-beat cases get a suite and parameter list of their own.
class AnalysisFirstBeatTempo : public testing::TestWithParam<FirstBeatCase> {};

// Compares the reported first tempo with the intervals the analyser itself found, rather than with
// the tempo that was synthesised.
TEST_P(AnalysisFirstBeatTempo, AgreesWithTheMedianOfTheTrack) {
    const auto [bpm, pad] = GetParam();
    // A bare track has its first click on sample 0, so the analyser gets no lead-in; a padded one
    // starts clicking while the pad is still fading in.
    const float first = pad ? 0.5f : 0.0f;
    ClickTrack track = MakeClickTrack(bpm, 30.0f, pad, 1, first);
    // Half a beat is 30 / bpm seconds: at 100 bpm the beats are 0.6 s apart and the soft clicks
    // begin 0.3 s after the first. Their gain is 0.25 against 0.6 for the beats.
    const ClickTrack offBeats = MakeClickTrack(bpm, 30.0f, false, 1, first + 30.0f / bpm, 0.25f);
    // Both tracks are mono and 30 s long, so they have the same sample count and one index fits
    // both.
    for (size_t i = 0; i < track.pcm->samples.size(); ++i) track.pcm->samples[i] += offBeats.pcm->samples[i];

    nf::BeatOnsetAnalyzer analyzer;
    // The segment is as long as the track, so the tempo is not judged from a short first stretch.
    analyzer.Start(track.pcm, 30.0f);
    ASSERT_TRUE(WaitDone(analyzer));
    ASSERT_EQ(analyzer.state(), nf::AnalysisState::Done) << analyzer.error();
    const auto beats = analyzer.result()->beats();
    // Guarantees that there are intervals to take a median of; the lines below index into them
    // without a further check.
    ASSERT_GT(beats.size(), size_t(10));
    std::vector<float> intervals;
    for (size_t i = 0; i + 1 < beats.size(); ++i) intervals.push_back(beats[i + 1].timestamp - beats[i].timestamp);
    // Only the middle element has to be in its sorted place, so a full sort is not needed. With an
    // even count this picks the upper of the two middle values. A few odd intervals at the start
    // do not move it.
    std::nth_element(intervals.begin(), intervals.begin() + std::ptrdiff_t(intervals.size() / 2), intervals.end());
    const float medianBpm = 60.0f / intervals[intervals.size() / 2];
    const float firstBpm = *analyzer.result()->FirstBeatBpm();
    // A ratio makes the tolerance relative and exposes octave errors: a doubled tempo gives 2.0
    // and a halved one 0.5, both far outside 2%.
    EXPECT_NEAR(firstBpm / medianBpm, 1.0f, 0.02f)
        << "first beat " << firstBpm << " bpm, track median " << medianBpm << " bpm, beats at " << bpm;
}

INSTANTIATE_TEST_SUITE_P(SteadyClicks, AnalysisFirstBeatTempo,
                         testing::ValuesIn([] {
                             // Eight tempos, bare and padded, make sixteen cases. The lambda is
                             // called on the spot because the macro needs a finished container.
                             std::vector<FirstBeatCase> cases;
                             for (float bpm : {70.0f, 84.0f, 100.0f, 117.0f, 133.0f, 150.0f, 165.0f, 180.0f})
                                 for (bool pad : {false, true}) cases.push_back({bpm, pad});
                             return cases;
                         }()),
                         [](const auto& paramInfo) {
                             // Gives names such as 70BpmBare and 180BpmWithPad.
                             return std::to_string(int(paramInfo.param.bpm)) + (paramInfo.param.pad ? "BpmWithPad" : "BpmBare");
                         });

// ---------------------------------------------------------------------------
// Files: the worker decodes them itself in the same pass

namespace {

// Returns an empty directory. The process id in its name keeps test processes running side by side
// out of each other's files, and NF_TEST_TMP moves the base elsewhere.
fs::path TestDir(const char* name) {
    const char* base = std::getenv("NF_TEST_TMP");
    fs::path dir = fs::path(base ? base : fs::temp_directory_path().string()) /
                   (std::string(name) + "_" + std::to_string(::getpid()));
    // A process id can come round again, so leftovers of an earlier run are removed before the
    // directory is made.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Returns false if libsndfile does not support the format, the file cannot be opened or fewer
// frames were written than asked.
bool WriteAudio(const fs::path& path, const nf::PcmBuffer& pcm, int format) {
    SF_INFO info{};
    info.samplerate = pcm.sampleRate;
    info.channels = pcm.channels;
    info.format = format;
    // A libsndfile built without MP3 support is caught here, before a file is created.
    if (!sf_format_check(&info)) return false;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    // The count is in frames, not samples: a stereo buffer of 1000 samples is written as 500.
    const sf_count_t wrote = sf_writef_float(f, pcm.samples.data(), pcm.frames());
    // Closed before the result is returned, so that headers and buffered data are on disk when the
    // caller opens the file.
    sf_close(f);
    return wrote == pcm.frames();
}

}  // namespace

// Takes three routes to the same audio: the buffer in memory, the file read by the analyser, and
// the file decoded first and then analysed as a buffer.
TEST(AnalysisFile, WavAndMp3FilesGiveTheClipsOnsetsAndTempo) {
    const fs::path dir = TestDir("nf_analysis_file");
    const ClickTrack track = MakeClickTrack(120.0f, 20.0f, true);

    // The in-memory run is the reference for the WAV comparison at the end.
    nf::BeatOnsetAnalyzer fromPcm;
    fromPcm.Start(track.pcm, 5.0f);
    ASSERT_TRUE(WaitDone(fromPcm));
    ASSERT_EQ(fromPcm.state(), nf::AnalysisState::Done) << fromPcm.error();
    const auto expected = fromPcm.result();

    struct Case {
        const char* file;
        int format;
    };
    const Case cases[] = {
        {"clicks.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"clicks.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path path = dir / c.file;
        ASSERT_TRUE(WriteAudio(path, *track.pcm, c.format));

        std::string error;
        auto decoded = nf::DecodeAudioFile(path.string(), &error);
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(decoded->channels, 2);
        EXPECT_EQ(decoded->sampleRate, kRate);
        // Lossy coding can pad the stream at its ends, so the length may differ by up to 0.1 s, or
        // 4410 frames.
        EXPECT_NEAR(double(decoded->frames()), double(track.pcm->frames()), 0.1 * kRate);

        nf::BeatOnsetAnalyzer fromFile;
        fromFile.StartFile(path.string(), 5.0f);
        ASSERT_TRUE(WaitDone(fromFile));
        ASSERT_EQ(fromFile.state(), nf::AnalysisState::Done) << fromFile.error();
        const auto r = fromFile.result();
        EXPECT_GE(FMeasure(r->onsets(), track.clicks, 0.05f), 0.95);
        ASSERT_TRUE(r->FirstBeatBpm());
        EXPECT_NEAR(*r->FirstBeatBpm(), 120.0f, 2.0f);
        // Analysing the decoded buffer or streaming the file is the same pass.
        nf::BeatOnsetAnalyzer fromDecoded;
        // The decoded samples are moved out here, so the checks on them have to come before this
        // line.
        fromDecoded.Start(std::make_shared<nf::PcmBuffer>(std::move(*decoded)), 5.0f);
        ASSERT_TRUE(WaitDone(fromDecoded));
        const auto d = fromDecoded.result();
        // Asserted before the loop, which indexes both lists with one counter. The times must then
        // be equal to the bit, since both runs see the same decoded samples.
        ASSERT_EQ(d->onsets().size(), r->onsets().size());
        for (size_t i = 0; i < d->onsets().size(); ++i)
            EXPECT_EQ(d->onsets()[i].timestamp, r->onsets()[i].timestamp);
    }
    // The WAV holds the same clicks as the buffer (16-bit rounding aside).
    nf::BeatOnsetAnalyzer wav;
    wav.StartFile((dir / "clicks.wav").string(), 5.0f);
    ASSERT_TRUE(WaitDone(wav));
    ASSERT_EQ(wav.result()->onsets().size(), expected->onsets().size());
    // Rounding to 16 bits may shift a detection slightly, so 6 ms is allowed here where the
    // decoded comparison allows nothing.
    for (size_t i = 0; i < expected->onsets().size(); ++i)
        EXPECT_NEAR(wav.result()->onsets()[i].timestamp, expected->onsets()[i].timestamp, 0.006f);
    fs::remove_all(dir);
}

// ---------------------------------------------------------------------------
// Queries between two times

TEST(AnalysisResultQuery, WindowsAreHalfOpenAndSeeEachFeatureOnce) {
    // The times are multiples of 0.25, which a float holds exactly, so the boundary cases below
    // test the query and not rounding.
    std::vector<nf::OnsetFeature> onsets;
    for (float t : {0.0f, 0.5f, 1.0f, 1.5f, 2.0f}) onsets.push_back({t, 0.5f, 1.0f});
    std::vector<nf::BeatFeature> beats;
    for (float t : {0.25f, 0.75f, 1.25f}) beats.push_back({t, 0.5f, 120.0f});
    const nf::AnalysisResult r(onsets, beats, 2.5f);

    struct Case {
        float from, to;
        std::vector<float> onsetTimes;
        size_t beatCount;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The window from 0.5 to 1.5 holds the onsets at 0.5 and 1.0 but not the one at 1.5, and the
    // beats at 0.75 and 1.25. Equal bounds, reversed bounds and a NaN on either side must give an
    // empty answer, while infinite bounds return the whole list.
    const Case cases[] = {
        {0.0f, 0.5f, {0.0f}, 1},          {0.5f, 1.5f, {0.5f, 1.0f}, 2},
        {2.0f, 10.0f, {2.0f}, 0},         {3.0f, 4.0f, {}, 0},
        {1.0f, 1.0f, {}, 0},              {2.0f, 1.0f, {}, 0},
        {nan, 1.0f, {}, 0},               {0.0f, nan, {}, 0},
        {-inf, inf, {0.0f, 0.5f, 1.0f, 1.5f, 2.0f}, 3},
        {-1.0f, 0.0001f, {0.0f}, 0},      {0.0f, 1.25f, {0.0f, 0.5f, 1.0f}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.from << ", " << c.to << ")");
        const auto got = r.OnsetsBetween(c.from, c.to);
        std::vector<float> times;
        for (const auto& o : got) times.push_back(o.timestamp);
        EXPECT_EQ(times, c.onsetTimes);
        EXPECT_EQ(r.BeatsBetween(c.from, c.to).size(), c.beatCount);
        // The span is a view into the result's own storage.
        if (!got.empty()) {
            // Skipped for an empty answer, whose data pointer need not lie inside the storage.
            EXPECT_GE(got.data(), r.onsets().data());
            EXPECT_LE(got.data() + got.size(), r.onsets().data() + r.onsets().size());
        }
    }
    // Frame-by-frame windows, as the spawner reads them, see every onset once.
    size_t seen = 0;
    // The end of one window is reused as the start of the next, bit for bit, so there is no gap or
    // overlap. The onset at 0.5 s is left out of frame 30, which ends there, and found in frame
    // 31. After 200 frames the windows have reached 3.33 s, past the last onset at 2 s.
    float from = 0.0f;
    for (int frame = 1; frame <= 200; ++frame) {
        const float to = float(frame) / 60.0f;
        seen += r.OnsetsBetween(from, to).size();
        from = to;
    }
    EXPECT_EQ(seen, onsets.size());
    EXPECT_EQ(r.FirstBeatBpm(), 120.0f);
    // A result without beats has no tempo to give, so the optional is empty rather than zero.
    EXPECT_FALSE(nf::AnalysisResult().FirstBeatBpm());
}

// ---------------------------------------------------------------------------
// Bad input: a clear failure, never a crash

TEST(AnalysisFailure, BadInputEndsDoneWithAFailureAndNoResult) {
    const fs::path dir = TestDir("nf_analysis_fail");
    {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before a case reads it.
        std::ofstream(dir / "notes.txt") << "not audio at all";
    }
    // The last argument counts samples over all channels, not frames.
    auto pcm = [](int channels, int rate, size_t samples) {
        auto p = std::make_shared<nf::PcmBuffer>();
        p->channels = channels;
        p->sampleRate = rate;
        p->samples.assign(samples, 0.1f);
        return p;
    };
    // Pairs a way of starting the analysis with the tuning to use and a fragment of the error text
    // it must produce.
    struct Case {
        const char* name;
        std::function<void(nf::BeatOnsetAnalyzer&)> start;
        nf::AnalysisTuning tuning;
        const char* message;
    };
    // Each of the three bad tunings changes one field and keeps the defaults elsewhere, so the
    // expected message can be traced to that field.
    nf::AnalysisTuning badMethod;
    badMethod.onsetMethod = "no-such-method";
    nf::AnalysisTuning badHop;
    badHop.hopSize = 0;
    nf::AnalysisTuning badBuffer;
    badBuffer.bufferSize = 128;  // smaller than the hop
    // The buffers are built to be wrong in one respect. 650 samples over 65 channels make ten
    // whole frames, so the channel count is at fault, whereas 1001 samples over two channels leave
    // half a frame over.
    const Case cases[] = {
        {"no buffer", [](auto& a) { a.Start(nullptr, 5.0f); }, {}, "no audio"},
        {"empty", [&](auto& a) { a.Start(pcm(2, 44100, 0), 5.0f); }, {}, "empty"},
        {"no channels", [&](auto& a) { a.Start(pcm(0, 44100, 100), 5.0f); }, {}, "channel"},
        {"too many channels", [&](auto& a) { a.Start(pcm(65, 44100, 650), 5.0f); }, {}, "channel"},
        {"negative rate", [&](auto& a) { a.Start(pcm(1, -44100, 1000), 5.0f); }, {}, "sample rate"},
        {"rate too low", [&](auto& a) { a.Start(pcm(1, 100, 1000), 5.0f); }, {}, "sample rate"},
        {"rate absurd", [&](auto& a) { a.Start(pcm(1, 1 << 30, 1000), 5.0f); }, {}, "sample rate"},
        {"torn frame", [&](auto& a) { a.Start(pcm(2, 44100, 1001), 5.0f); }, {}, "whole number"},
        {"missing file", [&](auto& a) { a.StartFile((dir / "none.mp3").string(), 5.0f); }, {},
         "cannot read"},
        {"not audio", [&](auto& a) { a.StartFile((dir / "notes.txt").string(), 5.0f); }, {},
         "cannot read"},
        {"unknown method", [&](auto& a) { a.Start(pcm(1, 44100, 44100), 5.0f); }, badMethod,
         "onset method"},
        {"zero hop", [&](auto& a) { a.Start(pcm(1, 44100, 44100), 5.0f); }, badHop, "window"},
        {"window below hop", [&](auto& a) { a.Start(pcm(1, 44100, 44100), 5.0f); }, badBuffer,
         "window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new analyser for each case, so no state or error carries over from the one before.
        nf::BeatOnsetAnalyzer a(c.tuning);
        EXPECT_EQ(a.state(), nf::AnalysisState::Idle);
        EXPECT_FALSE(a.IsDone());
        c.start(a);
        // A rejection has to end the analysis like any other outcome; if bad input left the state
        // unfinished, callers that poll would wait for ever.
        ASSERT_TRUE(WaitDone(a, 10s));
        EXPECT_EQ(a.state(), nf::AnalysisState::Failed);
        EXPECT_NE(a.error().find(c.message), std::string::npos) << a.error();
        // Null rather than an empty result, so a failure cannot be mistaken for silent audio.
        EXPECT_EQ(a.result(), nullptr);
    }
    fs::remove_all(dir);
}

// Degenerate but valid audio is analysed: silence gives empty tracks, broken
// samples are ignored.
TEST(AnalysisDegenerate, SilenceGivesEmptyTracksAndBrokenSamplesAreIgnored) {
    auto silent = std::make_shared<nf::PcmBuffer>();
    silent->channels = 2;
    silent->sampleRate = kRate;
    silent->samples.assign(size_t(10 * kRate) * 2, 0.0f);

    // Uniform noise has an RMS of its peak over the square root of three, here about 2.9e-5 or
    // -90.8 dB. It checks that near-silence is not scaled up into onsets.
    auto faint = std::make_shared<nf::PcmBuffer>(*silent);  // noise at about -90 dBFS
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> noise(-5e-5f, 5e-5f);
    for (float& s : faint->samples) s = noise(rng);

    for (auto& [name, pcm] : {std::pair{"silent", silent}, {"faint", faint}}) {
        SCOPED_TRACE(name);
        nf::BeatOnsetAnalyzer a;
        a.Start(pcm, 5.0f);
        ASSERT_TRUE(WaitDone(a));
        ASSERT_EQ(a.state(), nf::AnalysisState::Done) << a.error();
        EXPECT_TRUE(a.error().empty());
        const auto r = a.result();
        ASSERT_TRUE(r);
        // Finding nothing is a success: the state is Done and a result exists, with both lists
        // empty.
        EXPECT_TRUE(r->onsets().empty());
        EXPECT_TRUE(r->beats().empty());
        EXPECT_FALSE(r->FirstBeatBpm());
        // The analysed length covers the audio that was read, whether or not it held any features.
        EXPECT_NEAR(r->analysedSeconds(), float(pcm->frames()) / kRate, 1e-4f);
    }

    // A clip shorter than one hop: analysed, and nothing lies past its end.
    auto tiny = std::make_shared<nf::PcmBuffer>();
    tiny->channels = 1;
    tiny->sampleRate = kRate;
    // Five samples last about 0.11 ms, and the loud first one may count as an onset.
    tiny->samples = {0.9f, -0.9f, 0.5f, 0.0f, 0.2f};
    // Zero, negative, NaN, infinite and huge segment lengths must still end in Done with the same
    // analysed length as an ordinary one.
    for (float segment : {5.0f, 0.0f, -1.0f, NAN, INFINITY, 1e30f}) {
        SCOPED_TRACE(segment);
        nf::BeatOnsetAnalyzer a;
        a.Start(tiny, segment);
        ASSERT_TRUE(WaitDone(a));
        ASSERT_EQ(a.state(), nf::AnalysisState::Done) << a.error();
        const auto r = a.result();
        const float end = 5.0f / kRate;
        EXPECT_NEAR(r->analysedSeconds(), end, 1e-6f);
        EXPECT_LE(r->onsets().size(), size_t(1));
        for (const auto& o : r->onsets()) {
            EXPECT_LT(o.timestamp, end);
            // An onset's length is also bounded by the end of the audio, with a small allowance
            // for float addition.
            EXPECT_LE(o.timestamp + o.length, end + 1e-6f);
        }
        EXPECT_TRUE(r->beats().empty());
    }

    // NaN and infinity from a broken decoder must not blind the detectors.
    ClickTrack track = MakeClickTrack(120.0f, 20.0f, true);
    auto& s = track.pcm->samples;
    // The step is odd, so the index alternates between even and odd. In this stereo buffer that
    // puts the infinities in the first channel and the NaNs in the second, 177 broken samples in
    // total.
    for (size_t i = 1000; i < s.size(); i += 9973) s[i] = (i % 2) ? NAN : INFINITY;
    nf::BeatOnsetAnalyzer a;
    a.Start(track.pcm, 5.0f);
    ASSERT_TRUE(WaitDone(a));
    ASSERT_EQ(a.state(), nf::AnalysisState::Done);
    // The same threshold as for an undamaged track.
    EXPECT_GE(FMeasure(a.result()->onsets(), track.clicks, 0.05f), 0.95);
    // One NaN carried through a running average would show up in the strengths from there on.
    for (const auto& o : a.result()->onsets()) EXPECT_TRUE(std::isfinite(o.strength));
}

// ---------------------------------------------------------------------------
// Worker lifetime: cancel, destroy, restart, time limit, snapshots

class AnalysisWorker : public testing::Test {
protected:
    // Built once for the suite: at 240 s it is over ten million samples. Its length gives the
    // tests time to act while the worker is still running.
    static void SetUpTestSuite() { long_ = new ClickTrack(MakeClickTrack(100.0f, 240.0f, true, 1)); }
    static void TearDownTestSuite() {
        delete long_;
        // Cleared so that the static does not dangle if the suite is run again in the same
        // process.
        long_ = nullptr;
    }
    // Shared by the tests below, which must not change its samples; analysers take shares of the
    // buffer.
    static ClickTrack* long_;
};
ClickTrack* AnalysisWorker::long_ = nullptr;

TEST_F(AnalysisWorker, CancelMidAnalysisEndsCancelledWithoutAResult) {
    nf::BeatOnsetAnalyzer a;
    a.Start(long_->pcm, 5.0f);
    // Start has already set the state when it returns, so a caller can poll at once without seeing
    // Idle.
    EXPECT_EQ(a.state(), nf::AnalysisState::Running);
    const auto until = std::chrono::steady_clock::now() + 10s;
    // Waits for the first progress so that the cancel lands in the middle of the work. Finishing
    // early or passing the deadline also ends the loop, and the assertion after it tells the first
    // of these apart.
    while (a.analysedSeconds() <= 0.0f && !a.IsDone() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(1ms);
    ASSERT_FALSE(a.IsDone()) << "analysis too quick to cancel";
    a.Cancel();
    // Cancel is a request; the worker's end is waited for separately.
    ASSERT_TRUE(WaitDone(a, 5s));
    EXPECT_EQ(a.state(), nf::AnalysisState::Cancelled);
    // Partial results can be read during a run, but none may be left after a cancel.
    EXPECT_EQ(a.result(), nullptr);
    EXPECT_LT(a.analysedSeconds(), 240.0f);
}

TEST_F(AnalysisWorker, DestroyingARunningAnalyserJoinsItsWorker) {
    // The delays place the destruction right after the start, shortly after it, and well into the
    // run.
    for (int delayMs : {0, 1, 30}) {
        SCOPED_TRACE(delayMs);
        // The caller drops its clip at once: the worker keeps its own share.
        auto pcm = std::make_shared<nf::PcmBuffer>(*long_->pcm);
        // Held by pointer so that the destructor can be run and timed at a chosen moment.
        auto a = std::make_unique<nf::BeatOnsetAnalyzer>();
        a->Start(std::move(pcm), 5.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        const auto t0 = std::chrono::steady_clock::now();
        a.reset();
        // The destructor must interrupt the worker and not wait for the full 240 s of audio to be
        // analysed.
        EXPECT_LT(std::chrono::steady_clock::now() - t0, 2s);
    }
}

TEST_F(AnalysisWorker, StartingAgainReplacesTheRunningAnalysis) {
    nf::BeatOnsetAnalyzer a;
    a.Start(long_->pcm, 5.0f);
    const ClickTrack shortTrack = MakeClickTrack(150.0f, 10.0f, false);
    {
        // Samples held by some other owner (a clip's storage), dropped at once.
        auto owner = std::make_shared<std::vector<float>>(shortTrack.pcm->samples);
        // This overload takes a bare span, so the owner passed beside it is what keeps the samples
        // alive once the local pointer goes at the closing brace. Two channels match the default
        // of MakeClickTrack.
        a.Start(std::span<const float>(*owner), 2, kRate, owner, 5.0f);
    }
    ASSERT_TRUE(WaitDone(a));
    ASSERT_EQ(a.state(), nf::AnalysisState::Done);
    // 10 s and not 240 s shows that the result belongs to the second start and that the first run
    // left nothing behind.
    EXPECT_NEAR(a.result()->analysedSeconds(), 10.0f, 0.01f);
    EXPECT_GE(FMeasure(a.result()->onsets(), shortTrack.clicks, 0.05f), 0.95);
}

TEST_F(AnalysisWorker, OverrunningTheTimeLimitFails) {
    nf::AnalysisTuning tuning;
    // With a limit of zero, any time spent is too long, so the failure does not depend on the
    // machine's speed.
    tuning.timeLimitSeconds = 0.0f;
    nf::BeatOnsetAnalyzer a(tuning);
    a.Start(long_->pcm, 5.0f);
    ASSERT_TRUE(WaitDone(a, 10s));
    EXPECT_EQ(a.state(), nf::AnalysisState::Failed);
    EXPECT_NE(a.error().find("longer than"), std::string::npos) << a.error();
    EXPECT_EQ(a.result(), nullptr);
}

// Snapshots taken while the analysis runs are prefixes of the final result,
// one per segment of audio.
TEST_F(AnalysisWorker, SnapshotsGrowBySegmentAndArePrefixesOfTheResult) {
    nf::BeatOnsetAnalyzer a;
    a.Start(long_->pcm, 5.0f);
    // Keeping the shared pointers holds the snapshots alive, so a new one cannot reuse an old
    // address and be taken for the same by the comparison below.
    std::vector<std::shared_ptr<const nf::AnalysisResult>> seen;
    while (!a.IsDone()) {
        auto r = a.result();
        // Polling may miss a snapshot, which does no harm, as the checks below do not count them.
        // The final result may be among those collected.
        if (r && (seen.empty() || seen.back() != r)) seen.push_back(r);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(a.state(), nf::AnalysisState::Done);
    const auto final = a.result();
    EXPECT_NEAR(final->analysedSeconds(), 240.0f, 0.01f);
    const float hopSeconds = float(a.tuning().hopSize) / kRate;
    for (const auto& snap : seen) {
        SCOPED_TRACE(snap->analysedSeconds());
        const float segments = snap->analysedSeconds() / 5.0f;
        // A snapshot ends within one hop of a multiple of 5 s, because the analysis advances in
        // whole hops. At 10.004 s the quotient is 2.0008, it rounds to 2, and the difference
        // compared is 0.004 s.
        EXPECT_NEAR(segments * 5.0f, std::round(segments) * 5.0f, hopSeconds);
        // Asserted first, since the loop indexes the final list by the snapshot's size.
        ASSERT_LE(snap->onsets().size(), final->onsets().size());
        for (size_t i = 0; i < snap->onsets().size(); ++i)
            EXPECT_EQ(snap->onsets()[i].timestamp, final->onsets()[i].timestamp);
        // For beats the count alone is compared; their times are not.
        ASSERT_LE(snap->beats().size(), final->beats().size());
    }
}
