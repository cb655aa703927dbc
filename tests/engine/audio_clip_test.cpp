/*
 * Decodes real audio files that the tests write themselves with libsndfile, and checks both the
 * clips that load and the input that must be refused. Tones are encoded in four formats, loaded
 * from disk and from memory, and compared by length, rate and signal. Cut or meaningless bytes go
 * through the same two loaders and must give null plus a log line. The last test uses no files: it
 * follows a clip's ownership between the loader and a playing voice. File tests work in their own
 * temporary folder and remove it at the end.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/store/files.hpp"
#include "support/test_dirs.hpp"

namespace fs = std::filesystem;
using nf::AudioClip;

#if defined(__SANITIZE_ADDRESS__)
// libsndfile 1.2.0 does not free its Vorbis header state when it refuses a cut-short OGG
// file (a few KB per refused file, inside libsndfile). Our own code must stay leak-free.
extern "C" const char* __lsan_default_suppressions() { return "leak:vorbis_info_init\n"; }
#endif

namespace {

constexpr int kRate = 44100;
constexpr int kFrames = 2 * kRate;   // 2 s

fs::path TempDir(const std::string& tag) {
    return nf::test::FreshProcessTmpDir("nf_audio_clip_" + tag);
}

// Writes a 2 s 440 Hz mono tone with libsndfile. False when this libsndfile cannot write
// the format.
bool WriteTone(const fs::path& path, int format) {
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = format;
    // Asks before opening, so an unsupported format ends here without leaving an empty file
    // behind.
    if (!sf_format_check(&info)) return false;
    SNDFILE* sf = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!sf) return false;
    std::vector<float> pcm(kFrames);
    // Half amplitude leaves headroom, so a lossy codec that overshoots slightly does not clip, and
    // it sets the peak the decode test looks for.
    for (int i = 0; i < kFrames; ++i) pcm[size_t(i)] = 0.5f * std::sin(2.0 * M_PI * 440.0 * i / kRate);
    const sf_count_t written = sf_writef_float(sf, pcm.data(), kFrames);
    // Closing writes out the encoder's last data and the final header, so it has to happen before
    // the file is read back. The write count is in frames, and a short write reports false.
    sf_close(sf);
    return written == kFrames;
}

// The file must exist, because the optional result is dereferenced directly.
std::vector<uint8_t> ReadAll(const fs::path& p) { return *nf::files::ReadFileBytes(p); }

// The stream closes when the function returns, so the bytes are on disk before the caller loads
// the file.
void WriteBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// One encoding to test, with the length error it is allowed.
struct Format {
    const char* ext;
    int format;
    double toleranceSeconds;
};

// WAV, OGG and FLAC must keep the length to within one frame. MP3 codes fixed-size blocks and adds
// padding, so it is allowed 50 ms.
const Format kFormats[] = {
    {"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1.0 / kRate},
    {"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1.0 / kRate},
    {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1.0 / kRate},
    {"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 0.050},
};

}  // namespace

// Every format decodes from a file and from memory with its length, rate and channels.
TEST(AudioClipDecode, ToneFixturesLoadFromFileAndMemory) {
    const fs::path dir = TempDir("formats");
    for (const auto& f : kFormats) {
        SCOPED_TRACE(f.ext);
        const fs::path path = dir / (std::string("tone.") + f.ext);
        ASSERT_TRUE(WriteTone(path, f.format)) << "libsndfile cannot write " << f.ext;

        auto fromFile = AudioClip::LoadFromFile(path);
        ASSERT_NE(fromFile, nullptr);
        EXPECT_EQ(fromFile->name(), "tone");
        EXPECT_EQ(fromFile->frequency(), kRate);
        EXPECT_EQ(fromFile->channels(), 1);
        EXPECT_NEAR(fromFile->length(), 2.0, f.toleranceSeconds + 1e-6);
        // The allowed error in frames is 1.5 for the one-frame formats and 0.050 × 44100 + 0.5 =
        // 2205.5 for MP3.
        EXPECT_NEAR(double(fromFile->samples()), double(kFrames), f.toleranceSeconds * kRate + 0.5);

        auto bytes = ReadAll(path);
        auto fromMemory = AudioClip::LoadFromMemory(bytes, "mem");
        ASSERT_NE(fromMemory, nullptr);
        EXPECT_EQ(fromMemory->name(), "mem");
        // Compared with the other load and not with kFrames, so even MP3 must give the same count
        // both ways.
        EXPECT_EQ(fromMemory->samples(), fromFile->samples());
        EXPECT_EQ(fromMemory->frequency(), kRate);

        // The decoded signal is the tone: peak near 0.5 somewhere in the middle.
        auto data = fromFile->GetData();
        // A 440 Hz cycle is about 100 frames, so a window of 200 covers two cycles and is sure to
        // contain a peak. Starting at 0.5 s keeps it away from codec effects at the edges.
        float peak = 0;
        for (int i = kRate / 2; i < kRate / 2 + 200; ++i) peak = std::max(peak, std::fabs(data[size_t(i)]));
        EXPECT_NEAR(peak, 0.5f, 0.05f);
    }
    fs::remove_all(dir);
}

TEST(AudioClipDecode, ContentPathFindsExtensionAndRefusesEscapes) {
    const fs::path dir = TempDir("content");
    fs::create_directories(dir / "Audio");
    ASSERT_TRUE(WriteTone(dir / "Audio" / "click.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS));
    // The content path is shared by the whole process, so it is saved here and put back before the
    // folder is deleted.
    const fs::path oldContent = nf::files::ContentPath();
    nf::files::SetContentPath(dir);

    auto clip = AudioClip::LoadFromContent("Audio/click");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "click");
    EXPECT_NE(AudioClip::LoadFromContent("Audio/click.ogg"), nullptr);

    nf::LogCapture log;
    // The path climbs out of the content folder and is refused as such, with a different message
    // from the one for a file that is merely absent.
    EXPECT_EQ(AudioClip::LoadFromContent("../Audio/click"), nullptr);
    EXPECT_EQ(AudioClip::LoadFromContent("Audio/missing"), nullptr);
    EXPECT_TRUE(log.contains("Audio clip 'click' could not be loaded: refused content path"));
    EXPECT_TRUE(log.contains("Audio clip 'missing' could not be loaded: no such file"));

    nf::files::SetContentPath(oldContent);
    fs::remove_all(dir);
}

// Broken input is refused with one error line, never a crash or a half-made clip.
TEST(AudioClipDecode, BrokenFilesAreLoadErrors) {
    const fs::path dir = TempDir("broken");
    ASSERT_TRUE(WriteTone(dir / "good.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    ASSERT_TRUE(WriteTone(dir / "good.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16));
    ASSERT_TRUE(WriteTone(dir / "good.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS));
    ASSERT_TRUE(WriteTone(dir / "good.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III));
    const auto wav = ReadAll(dir / "good.wav");
    const auto flac = ReadAll(dir / "good.flac");
    const auto ogg = ReadAll(dir / "good.ogg");
    const auto mp3 = ReadAll(dir / "good.mp3");

    // Capping n at the size keeps the end iterator valid when the input is shorter than the cut.
    auto cut = [](const std::vector<uint8_t>& b, size_t n) {
        return std::vector<uint8_t>(b.begin(), b.begin() + std::ptrdiff_t(std::min(n, b.size())));
    };
    std::vector<uint8_t> noise(5000);
    // A fixed formula gives the same bytes on each run, so a failure can be repeated.
    for (size_t i = 0; i < noise.size(); ++i) noise[i] = uint8_t((i * 2654435761u) >> 13);
    const std::string text = "{\"not\": \"audio\"}";

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The halved files still start with a valid header that promises more data than follows. They
    // must be refused, not loaded as shorter clips.
    const Case cases[] = {
        {"empty", {}},
        {"text", std::vector<uint8_t>(text.begin(), text.end())},
        {"noise", noise},
        {"wav_header_only", cut(wav, 30)},
        {"wav_half", cut(wav, wav.size() / 2)},
        {"flac_half", cut(flac, flac.size() / 2)},
        {"flac_header_only", cut(flac, 60)},
        {"ogg_half", cut(ogg, ogg.size() / 2)},
        {"mp3_half", cut(mp3, mp3.size() / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file stem equals the name passed to the memory load, so both error lines carry the
        // same clip name and can be counted together.
        const fs::path p = dir / (std::string(c.name) + ".bin");
        WriteBytes(p, c.bytes);
        // A new capture for each case keeps the counts separate: two loads must give exactly two
        // lines.
        nf::LogCapture log;
        EXPECT_EQ(AudioClip::LoadFromFile(p), nullptr);
        EXPECT_EQ(AudioClip::LoadFromMemory(c.bytes, c.name), nullptr);
        EXPECT_EQ(log.count(std::string("Audio clip '") + c.name), 2u);
        EXPECT_EQ(log.count("could not be loaded: "), 2u);
    }
    nf::LogCapture log;
    EXPECT_EQ(AudioClip::LoadFromFile(dir / "absent.wav"), nullptr);
    EXPECT_TRUE(log.contains("Audio clip 'absent' could not be loaded: no such file"));
    fs::remove_all(dir);
}

// Unload frees the data now: a voice playing the clip stops, the metadata stays, and the
// voice's own reference keeps the clip object alive after the loader drops it.
TEST(AudioClipLifetime, UnloadStopsVoicesAndSharedOwnershipKeepsClipAlive) {
    auto system = nf::AudioSystem::Create();
    auto clip = AudioClip::Create("beep", 48000, 1, 48000);
    ASSERT_NE(clip, nullptr);
    // Watches the clip without owning it, so expiry shows when the last real owner has let go.
    std::weak_ptr<AudioClip> weak = clip;

    nf::AudioVoice voice(system);
    voice.SetClip(clip);
    voice.Play();
    clip.reset();
    ASSERT_FALSE(weak.expired());   // the voice keeps it
    // No device is attached, so the test moves playback on by hand.
    system->AdvanceHeadless(0.1f);
    EXPECT_TRUE(voice.isPlaying());

    // Each lock() result lives only until the end of its statement. Keeping one in a variable
    // would hold the clip alive and spoil the expiry check at the end.
    weak.lock()->Unload();
    EXPECT_FALSE(weak.lock()->loaded());
    EXPECT_EQ(weak.lock()->samples(), 48000);
    EXPECT_TRUE(weak.lock()->GetData().empty());
    system->AdvanceHeadless(0.1f);
    EXPECT_FALSE(voice.isPlaying());
    // Without data, neither Play nor a one-shot may start the voice again.
    voice.Play();
    EXPECT_FALSE(voice.isPlaying());
    voice.PlayOneShot(weak.lock());
    EXPECT_FALSE(voice.isPlaying());

    // The voice held the last reference. Expiry here also shows that the refused one-shot kept
    // none.
    voice.SetClip(nullptr);
    EXPECT_TRUE(weak.expired());
}
