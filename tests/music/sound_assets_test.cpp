// The synthesised sounds in the content folder: every clip the game names loads, is sane,
// and the instrument samples are in tune with the note numbers they stand for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/store/files.hpp"

namespace nf {
namespace {

// The list is kept by hand: a clip added to the game is checked only once its name is added here.
// Intros count from 1, lanes from 0.
std::vector<std::string> NamedSounds() {
    std::vector<std::string> names = {"Audio/confirmMenu", "Audio/clickText", "Audio/gameOverEnd",
                                      "Audio/cheeringppl", "Audio/pixelText", "Audio/se_bt",
                                      "Audio/se_bt_ok",    "Audio/se_bt_cancel", "Audio/blip",
                                      "Audio/blop",        "Audio/whoosh",   "Audio/gunShot",
                                      "Audio/menuMusic",   "PianoSound/Instrument1"};
    for (int i = 1; i <= 5; ++i) names.push_back("Audio/intro" + std::to_string(i));
    for (int lane = 0; lane < 4; ++lane) names.push_back("PianoSound/voice_lane" + std::to_string(lane));
    return names;
}

// The number is padded to three digits, so note 21 gives "piano_021".
std::string PianoNote(int n) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "PianoSound/Notes/piano_%03d", n);
    return buf;
}

// The fundamental by normalised autocorrelation over a window after the attack.
float Fundamental(const std::vector<float>& pcm, int rate, float lo, float hi) {
    // Skips the first 50 ms and compares 4096 samples with the same stretch moved by each lag.
    const size_t start = size_t(rate / 20), n = 4096;
    // The furthest sample read is start + n + lag, so this length is enough only while lag is at
    // most n. At 44100 Hz the lowest search limit used here, about 38.5 Hz, needs a lag of 1145.
    if (pcm.size() < start + n * 2) return 0.f;
    int bestLag = 0;
    double best = -1;
    for (int lag = int(rate / hi); lag <= int(rate / lo); ++lag) {
        double num = 0, e1 = 0, e2 = 0;
        for (size_t i = 0; i < n; ++i) {
            double a = pcm[start + i], b = pcm[start + i + size_t(lag)];
            num += a * b;
            e1 += a * a;
            e2 += b * b;
        }
        // Dividing by both energies keeps a decaying note from favouring short lags. The tiny
        // constant avoids a division by zero on silence.
        double r = num / std::sqrt(e1 * e2 + 1e-12);
        if (r > best) {
            best = r;
            bestLag = lag;
        }
    }
    return bestLag ? float(rate) / float(bestLag) : 0.f;
}

// Equal temperament with note 69 at 440 Hz; note 60 is nine semitones lower, about 261.6 Hz.
float Hz(int note) { return 440.f * std::pow(2.f, float(note - 69) / 12.f); }

class SoundAssets : public ::testing::Test {
protected:
    void SetUp() override { files::SetContentPath(NF_SOURCE_CONTENT_DIR); }
};

TEST_F(SoundAssets, EveryNamedClipLoadsAndIsSane) {
    std::vector<std::string> all = NamedSounds();
    for (int n = 21; n <= 108; ++n) all.push_back(PianoNote(n));
    for (const std::string& name : all) {
        AudioClipPtr clip = AudioClip::LoadFromContent(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length(), 0.02f) << name;
        EXPECT_LT(clip->length(), 10.f) << name;
        float peak = 0.f;
        bool finite = true;
        for (float v : clip->GetData()) {
            // Tracked apart from the peak because std::max(peak, NaN) returns peak, so a NaN
            // sample would otherwise go unseen.
            finite = finite && std::isfinite(v);
            peak = std::max(peak, std::fabs(v));
        }
        EXPECT_TRUE(finite) << name;
        EXPECT_GT(peak, 0.1f) << name << " is audible";
        EXPECT_LE(peak, 1.0f) << name << " does not clip";
    }
}

TEST_F(SoundAssets, InstrumentSamplesAreInTune) {
    struct C { std::string name; int note; };
    std::vector<C> cases = {{PianoNote(33), 33}, {PianoNote(45), 45}, {PianoNote(60), 60},
                            {PianoNote(69), 69}, {PianoNote(84), 84}};
    const int laneNotes[4] = {48, 50, 52, 54};
    for (int lane = 0; lane < 4; ++lane) cases.push_back({"PianoSound/voice_lane" + std::to_string(lane), laneNotes[lane]});
    for (const C& c : cases) {
        AudioClipPtr clip = AudioClip::LoadFromContent(c.name);
        ASSERT_NE(clip, nullptr) << c.name;
        // The band from 0.7 to 1.4 times the expected pitch spans one octave. It leaves out half
        // and double the pitch, which autocorrelation easily mistakes for the fundamental.
        float f = Fundamental(clip->GetData(), clip->frequency(), Hz(c.note) * 0.7f, Hz(c.note) * 1.4f);
        // A semitone is about 6 %, so 3 % catches a sample that is one note off, yet leaves room
        // for the error of whole-sample lags.
        EXPECT_NEAR(f / Hz(c.note), 1.f, 0.03f) << c.name << ": " << f << " Hz for note " << c.note;
    }
}

TEST_F(SoundAssets, MenuMusicLoopsWithoutAClick) {
    AudioClipPtr clip = AudioClip::LoadFromContent("Audio/menuMusic");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->length(), 8.f, 0.01f) << "four bars at 120 bpm";
    std::vector<float> pcm = clip->GetData();
    // When looping, the last sample is followed directly by the first, so a large step between
    // them would be heard as a click.
    EXPECT_LT(std::fabs(pcm.back() - pcm.front()), 0.15f);
}

TEST_F(SoundAssets, MixersAndSize) {
    auto piano = AudioMixer::LoadFromContent("PianoSound/PianoMixer");
    ASSERT_NE(piano, nullptr);
    EXPECT_TRUE(bool(piano->FindGroup("Piano")));
    auto main = AudioMixer::LoadFromContent("Audio/MainMixer");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->GetFloat("Music Volume").has_value());
    uintmax_t bytes = 0;
    // Counts every regular file below both folders, not only sounds, against a limit of 3 MiB in
    // total.
    for (const char* dir : {"Audio", "PianoSound"})
        for (auto& e : std::filesystem::recursive_directory_iterator(std::filesystem::path(NF_SOURCE_CONTENT_DIR) / dir))
            if (e.is_regular_file()) bytes += e.file_size();
    EXPECT_LT(bytes, 3u * 1024u * 1024u);
}

}  // namespace
}  // namespace nf
