// Hostile input for the media and preferences readers: every row is one form of bad data
// that a reader must refuse with an error naming the reason, without crashing, without
// allocating what the data only claims, and losing nothing.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_decode.hpp"
#include "engine/core/log.hpp"
#include "engine/sdl/sdl_image_codec.hpp"
#include "engine/store/files.hpp"
#include "engine/store/prefs.hpp"
#include "support/test_dirs.hpp"

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr int kRate = 44100;

// One second (or `seconds`) of a tone in `format`, written by libsndfile.
Bytes EncodeTone(int format, int channels, float seconds = 1.0f) {
    const fs::path file = nf::test::FreshProcessTmpDir("hostile_media_tone") / "tone";
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
    // An empty result means libsndfile could not open the file for this format and channel count.
    if (!sf) return {};
    const int frames = int(seconds * kRate);
    // Samples are interleaved: channel c of frame i is at i * channels + c. Channel 0 is a 440 Hz
    // tone and each further channel is 110 Hz higher, so no two channels are alike.
    std::vector<float> pcm(size_t(frames) * size_t(channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm[size_t(i * channels + c)] = 0.4f * float(std::sin(2.0 * M_PI * (440.0 + 110.0 * c) * i / kRate));
    sf_writef_float(sf, pcm.data(), frames);
    // Closing completes the header and writes out what the encoder still holds, so it must come
    // before the file is read back.
    sf_close(sf);
    return *nf::files::ReadFileBytes(file);
}

// Works on its own copy and rounds down: 101 bytes cut to 0.6 leaves 60. The header stays as it
// was and still describes the full length.
Bytes Cut(Bytes b, double fraction) {
    b.resize(size_t(double(b.size()) * fraction));
    return b;
}

Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }

// A FLAC whose STREAMINFO claims `samples` (the low 36 bits of the 64 bits at byte 18).
Bytes FlacClaiming(std::uint64_t samples) {
    Bytes b = EncodeTone(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1);
    std::uint64_t word = 0;
    // The field is big-endian, so the first byte read ends up highest. The upper 28 bits of the
    // word hold sample rate, channel count and sample depth and must survive the change.
    for (int i = 0; i < 8; ++i) word = (word << 8) | b[18 + size_t(i)];
    word = (word & ~((std::uint64_t(1) << 36) - 1)) | (samples & ((std::uint64_t(1) << 36) - 1));
    // Writes the word back from its lowest byte, going from offset 25 down to 18.
    for (int i = 7; i >= 0; --i, word >>= 8) b[18 + size_t(i)] = std::uint8_t(word & 0xff);
    return b;
}

// Lowest byte first, the byte order of WAV fields, whatever the order of the machine.
void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
void Put64(Bytes& b, std::uint64_t v) {
    Put32(b, std::uint32_t(v));
    Put32(b, std::uint32_t(v >> 32));
}
// Copies exactly four bytes, so the tag must have at least four characters; "fmt " needs its
// trailing space.
void PutTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// A 64-bit WAV (RF64) whose ds64 chunk claims `samples` 16-bit mono frames, followed by
// one real second of them.
Bytes Rf64Claiming(std::uint64_t samples) {
    Bytes b;
    PutTag(b, "RF64");
    // All ones in a 32-bit size field means that the real size is in the ds64 chunk. The data
    // chunk below uses the same mark.
    Put32(b, 0xFFFFFFFFu);
    PutTag(b, "WAVE");
    PutTag(b, "ds64");
    // The 28 bytes are three 64-bit values and one 32-bit table length, which is zero because no
    // table follows.
    Put32(b, 28);
    Put64(b, samples * 2 + 36);
    // The data size is in bytes, two for each 16-bit mono frame: 2^36 frames claim 2^37 bytes, or
    // 128 GiB.
    Put64(b, samples * 2);
    Put64(b, samples);
    Put32(b, 0);
    PutTag(b, "fmt ");
    Put32(b, 16);
    b.insert(b.end(), {1, 0, 1, 0});  // PCM, mono
    Put32(b, kRate);
    Put32(b, kRate * 2);
    // Two bytes per frame and 16 bits per sample, in agreement with the byte rate above.
    b.insert(b.end(), {2, 0, 16, 0});
    PutTag(b, "data");
    Put32(b, 0xFFFFFFFFu);
    // Only 88,200 bytes of samples really follow, so the claim fails on length and not for want of
    // sound.
    for (int i = 0; i < kRate; ++i) {
        const auto v = std::int16_t(8000 * std::sin(2.0 * M_PI * 440.0 * i / kRate));
        b.push_back(std::uint8_t(v & 0xff));
        b.push_back(std::uint8_t((v >> 8) & 0xff));
    }
    return b;
}

// A plain WAV whose data chunk claims 2 GB.
Bytes WavClaimingTwoGigabytes() {
    Bytes b = EncodeTone(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1);
    const std::uint32_t claim = 0x7FFFFFF0u;
    // Chunks begin at byte 12, after the RIFF tag, the size and the WAVE tag. The condition keeps
    // the eight bytes of a chunk header inside the buffer before they are read.
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = b[at + 4] | (b[at + 5] << 8) | (b[at + 6] << 16) | (std::uint32_t(b[at + 7]) << 24);
        if (std::memcmp(&b[at], "data", 4) == 0) {
            // Only the size field changes; the real samples stay behind it.
            for (int i = 0; i < 4; ++i) b[at + 4 + size_t(i)] = std::uint8_t(claim >> (8 * i));
            break;
        }
        // Chunks are padded to an even length, hence the extra byte for odd sizes. A 16-byte chunk
        // at 12 leads to the next at 36.
        at += 8 + size + (size & 1);
    }
    return b;
}

// The bytes come from a function, so a form is built when its test runs and not when the tests are
// registered.
struct HostileForm {
    const char* name;
    std::function<Bytes()> bytes;
    const char* reason;  // a part of the error the reader must give
};

// gtest builds the test's name from this, so names must be unique and hold only letters, digits
// and underscores. They also serve as file and directory names.
std::string FormName(const testing::TestParamInfo<HostileForm>& info) { return info.param.name; }

// Grows of the peak resident set while `work` runs, in MB, measured in a child process
// so that the peak starts from what is resident now.
long PeakGrowthMb(const std::function<void()>& work) {
    // The child sends its growth through the pipe as one long. A negative result means that no
    // measurement arrived, so callers check for at least 0 before comparing with the budget.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        work();
        getrusage(RUSAGE_SELF, &after);
        const long grownKb = after.ru_maxrss - before.ru_maxrss;
        (void)!write(pipeFds[1], &grownKb, sizeof grownKb);
        // _exit leaves without the parent's exit handlers and without flushing its copied output
        // buffers a second time.
        _exit(0);
    }
    // The parent must drop its own write end. Otherwise read would wait forever if the child died
    // without writing.
    close(pipeFds[1]);
    long grownKb = -1;
    // The value is -1024 because the division below must give -1; a plain -1 would be divided to 0
    // and pass for no growth.
    if (read(pipeFds[0], &grownKb, sizeof grownKb) != sizeof grownKb) grownKb = -1024;
    close(pipeFds[0]);
    int status = 0;
    // Collects the child so that it does not stay behind as a zombie.
    waitpid(pid, &status, 0);
    return grownKb / 1024;
}

// What one hostile file may cost on top of its own size: decoder state and slack.
constexpr long kHostileBudgetMb = 48;

}  // namespace

// ---------------------------------------------------------------------------
// Audio

class HostileAudio : public testing::TestWithParam<HostileForm> {};

TEST_P(HostileAudio, IsALoadErrorWithItsReason) {
    const HostileForm& form = GetParam();
    const Bytes bytes = form.bytes();
    std::string error;
    EXPECT_FALSE(nf::DecodeAudio(bytes, &error));
    EXPECT_NE(error.find(form.reason), std::string::npos) << error;

    // Capturing starts after the direct decode, so the count below covers only the two clip loads.
    nf::LogCapture log;
    // The clip takes its name from the file without its extension, so the file and memory loads
    // log the same name. The block below closes the stream, which puts all bytes on disk before
    // the load.
    const fs::path file = nf::test::FreshProcessTmpDir("hostile_audio") / (std::string(form.name) + ".bin");
    { std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size())); }
    EXPECT_EQ(nf::AudioClip::LoadFromFile(file), nullptr);
    EXPECT_EQ(nf::AudioClip::LoadFromMemory(bytes, form.name), nullptr);
    // Two messages are expected, one from each way of loading.
    EXPECT_EQ(log.count(std::string("Audio clip '") + form.name + "' could not be loaded: "), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, HostileAudio,
    testing::Values(
        HostileForm{"Empty", [] { return Bytes{}; }, "no data"},
        HostileForm{"Text", [] { return Text("{\"not\": \"audio\"}"); }, "not readable"},
        HostileForm{"WavCutMidData", [] { return Cut(EncodeTone(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2), 0.6); }, "truncated"},
        HostileForm{"WavClaimingTwoGigabytes", WavClaimingTwoGigabytes, "truncated"},
        HostileForm{"Rf64Claiming2e36Samples", [] { return Rf64Claiming(std::uint64_t(1) << 36); }, "truncated"},
        HostileForm{"FlacClaiming2e36Samples", [] { return FlacClaiming((std::uint64_t(1) << 36) - 1); }, "limit"},
        HostileForm{"FlacClaimingTwentyMinutes", [] { return FlacClaiming(std::uint64_t(kRate) * 1200); }, "truncated"},
        HostileForm{"FlacCutMidStream", [] { return Cut(EncodeTone(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2), 0.7); }, "truncated"},
        HostileForm{"MonoVorbisCutMidStream", [] { return Cut(EncodeTone(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 3.0f), 0.8); }, "truncated"},
        HostileForm{"StereoVorbisCutMidStream", [] { return Cut(EncodeTone(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 3.0f), 0.8); }, "truncated"},
        HostileForm{"VorbisWithoutItsLastPage", [] {
            Bytes b = EncodeTone(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 3.0f);
            // Here "last" is an exclusive end. It moves back until the four bytes before it are
            // "OggS", the start of the final page, and cutting at last - 4 removes that page
            // whole.
            size_t last = b.size();
            while (last > 4 && std::memcmp(&b[last - 4], "OggS", 4) != 0) --last;
            b.resize(last - 4);  // ends exactly on a page boundary, short of the end page
            return b;
        }, "no end page"},
        HostileForm{"EightChannelVorbisCut", [] { return Cut(EncodeTone(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 8, 2.0f), 0.75); }, "truncated"}),
    FormName);

// The same codecs whole and undamaged still load, so the rows above fail for their damage.
TEST(HostileAudioControl, WholeFilesOfEveryCodecAndChannelCountLoad) {
    // Covers nine combinations of format and channel count. Eight channels are included because a
    // damaged row above uses them.
    for (int format : {SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, SF_FORMAT_OGG | SF_FORMAT_VORBIS}) {
        for (int channels : {1, 2, 8}) {
            SCOPED_TRACE(std::to_string(format) + " x" + std::to_string(channels));
            std::string error;
            auto decoded = nf::DecodeAudio(EncodeTone(format, channels, 2.0f), &error);
            ASSERT_TRUE(decoded) << error;
            EXPECT_EQ(decoded->channels, channels);
            // The pcm size counts the samples of all channels, so stereo gives 176,400 / 2 /
            // 44,100 = 2 seconds. The tolerance of 0.01 s is 441 frames.
            EXPECT_NEAR(double(decoded->pcm.size()) / channels / kRate, 2.0, 0.01);
        }
    }
}

// A header claiming 2^36 samples (or twenty minutes over one real second) costs what the
// file's real size needs, not what the header promises.
TEST(HostileAudioMemory, HeadersClaimingHugeLengthsCostOnlyTheRealSize) {
    // The inputs are built here in the parent, before the fork, so encoding them does not count as
    // growth.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"flac 2^36", FlacClaiming((std::uint64_t(1) << 36) - 1)},
        {"flac 20 min", FlacClaiming(std::uint64_t(kRate) * 1200)},
        {"rf64 2^36", Rf64Claiming(std::uint64_t(1) << 36)},
        {"wav 2 GB", WavClaimingTwoGigabytes()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const long grown = PeakGrowthMb([&] {
            std::string error;
            auto decoded = nf::DecodeAudio(c.bytes, &error);
            // A decode that succeeds aborts the child before it reports. The result is then -1 and
            // the check for at least 0 fails.
            if (decoded) std::abort();
        });
        EXPECT_GE(grown, 0);
        EXPECT_LT(grown, kHostileBudgetMb);
    }
}

// ---------------------------------------------------------------------------
// Images

namespace {

// The text in "before" goes ahead of the root element, which lets a row place a comment there.
Bytes Svg(std::string_view rootAttributes, std::string_view before = "") {
    std::string s = std::string(before) + "<svg xmlns=\"http://www.w3.org/2000/svg\" " + std::string(rootAttributes) +
                    "><rect width=\"10\" height=\"10\" fill=\"#f00\"/></svg>";
    return Text(s);
}

// A PNG that stops after its header chunk, with no pixel data. At 8 bits and four channels,
// 100,000 by 100,000 would need 40 GB, so the size must be refused from the header alone.
Bytes PngClaiming(std::uint32_t w, std::uint32_t h) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG numbers are big-endian, so the highest byte goes first, unlike in Put32.
    for (std::uint32_t v : {w, h})
        for (int i = 3; i >= 0; --i) b.push_back(std::uint8_t(v >> (8 * i)));
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

}  // namespace

// The SVG rows reach 12,000 px by different routes: 125in at 96 px an inch, 1.2e4, "&#49;"
// standing for the digit 1, or a width of 6000 with a 10 by 20 viewBox, which makes the height
// 12,000.
class HostileImage : public testing::TestWithParam<HostileForm> {};

TEST_P(HostileImage, IsRefusedWithItsReason) {
    const HostileForm& form = GetParam();
    std::string error;
    EXPECT_FALSE(nf::DecodeImage(form.bytes(), &error));
    EXPECT_NE(error.find(form.reason), std::string::npos) << error;
    nf::LogCapture log;
    // This variant gives a usable image even for bad bytes: the placeholder, with the reason
    // logged under the given name.
    const nf::render::Image placeholder = nf::DecodeImageOrPlaceholder(form.bytes(), form.name);
    EXPECT_EQ(placeholder.width, nf::render::Image::Placeholder().width);
    EXPECT_TRUE(log.contains(std::string("Image '") + form.name + "' could not be loaded: "));
}

// 12,000 px by every spelling a document can give it.
INSTANTIATE_TEST_SUITE_P(
    Forms, HostileImage,
    testing::Values(
        HostileForm{"Empty", [] { return Bytes{}; }, "no data"},
        HostileForm{"PngClaimingHugeSize", [] { return PngClaiming(100000, 100000); }, "exceeds"},
        HostileForm{"SvgPlain", [] { return Svg("width=\"12000\" height=\"10\""); }, "exceeds"},
        HostileForm{"SvgSpaceBeforeEquals", [] { return Svg("width =\"12000\" height=\"10\""); }, "exceeds"},
        HostileForm{"SvgSpacesAndSingleQuotes", [] { return Svg("width = '12000' height='10'"); }, "exceeds"},
        HostileForm{"SvgSpacedValue", [] { return Svg("width=\" 12000 \" height=\"10\""); }, "exceeds"},
        HostileForm{"SvgExponent", [] { return Svg("width=\"1.2e4\" height=\"10\""); }, "exceeds"},
        HostileForm{"SvgInches", [] { return Svg("width=\"125in\" height=\"10\""); }, "exceeds"},
        HostileForm{"SvgCharacterReference", [] { return Svg("width=\"&#49;2000\" height=\"10\""); }, "exceeds"},
        HostileForm{"SvgViewBoxOnly", [] { return Svg("viewBox=\"0 0 12000 10\""); }, "exceeds"},
        HostileForm{"SvgPercentOverViewBox", [] { return Svg("width=\"100%\" height=\"100%\" viewBox=\"0,0,10,12000\""); }, "exceeds"},
        HostileForm{"SvgHeightFromViewBoxAspect", [] { return Svg("width=\"6000\" viewBox=\"0 0 10 20\""); }, "exceeds"},
        HostileForm{"SvgSmallSizeInALeadingComment", [] {
            // A reader that took the first "<svg" in the text would find 10 by 10 inside the
            // comment and miss the real root.
            return Svg("width=\"12000\" height=\"12000\"", "<!-- <svg width=\"10\" height=\"10\"> -->\n");
        }, "exceeds"},
        HostileForm{"SvgSizeAfterALongComment", [] {
            // The root starts more than 5000 characters in, so looking only at the beginning of
            // the text would not find its size.
            return Svg("width=\"12000\" height=\"12000\"", "<!-- " + std::string(5000, 'x') + " -->\n");
        }, "exceeds"},
        HostileForm{"SvgNoSize", [] { return Svg(""); }, "no size"},
        HostileForm{"SvgNotWellFormed", [] { return Text("<svg width=\"10\" height=\"10\"<rect/></svg>"); }, "not a well-formed SVG"},
        HostileForm{"SvgRootIsNotSvg", [] { return Text("<html><svg width=\"10\" height=\"10\"/></html>"); }, "not <svg>"}),
    FormName);

TEST(HostileImageControl, ReasonableSvgsStillRasteriseAtTheirSize) {
    // 2in at 96 px an inch is 192, and a viewBox alone gives its own width and height. The comment
    // placed before each root claims 12,000 px and must not cause a refusal.
    for (const auto& [attrs, w, h] : {std::tuple{"width=\"40\" height=\"20\"", 40, 20},
                                      std::tuple{"width = '40px' height='2in'", 40, 192},
                                      std::tuple{"viewBox=\"0 0 30 15\"", 30, 15}}) {
        SCOPED_TRACE(attrs);
        std::string error;
        auto img = nf::DecodeImage(Svg(attrs, "<!-- <svg width=\"12000\" height=\"12000\"> -->"), &error);
        ASSERT_TRUE(img) << error;
        EXPECT_EQ(img->width, w);
        EXPECT_EQ(img->height, h);
    }
}

// A 12,000 px SVG is refused before any pixel is drawn: no raster of its size is made.
TEST(HostileImageMemory, HugeSvgsAreRefusedBeforeRasterising) {
    // At four bytes a pixel a raster of this size takes 576 MB, twelve times the budget, so even
    // one attempt would show in the measured peak.
    for (const Bytes& svg : {Svg("width =\"12000\" height=\"12000\""),
                             Svg("width=\"12000\" height=\"12000\"", "<!-- <svg width=\"10\" height=\"10\"> -->"),
                             Svg("viewBox=\"0 0 12000 12000\"")}) {
        const long grown = PeakGrowthMb([&] {
            if (nf::DecodeImage(svg)) std::abort();
        });
        EXPECT_GE(grown, 0);
        EXPECT_LT(grown, kHostileBudgetMb);
    }
}

// ---------------------------------------------------------------------------
// Preferences

namespace {

// The store is process-wide. Closing it here also covers a test that stops early at a failed
// ASSERT.
class HostilePrefs : public testing::TestWithParam<HostileForm> {
protected:
    void TearDown() override { nf::PlayerPrefs::Close(); }
};

}  // namespace

TEST_P(HostilePrefs, DamagedStoreIsSetAsideWhole) {
    const HostileForm& form = GetParam();
    const fs::path dir = nf::test::FreshProcessTmpDir(std::string("hostile_prefs_") + form.name);
    const fs::path db = dir / "prefs.sqlite";
    // One form opens and closes the same global store while making its bytes, so they must be
    // ready before the damaged file is opened.
    const Bytes bytes = form.bytes();
    { std::ofstream(db, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size())); }
    nf::LogCapture log;
    // Open must succeed despite the damage, because a new store takes the place of the old one.
    ASSERT_TRUE(nf::PlayerPrefs::Open(db));
    EXPECT_TRUE(log.contains("preferences: " + db.string() + " is " + form.reason));
    // Nothing is lost: the damaged bytes are kept exactly, and the new store works.
    EXPECT_EQ(*nf::files::ReadFileBytes(dir / "prefs.sqlite.corrupt"), bytes);
    nf::PlayerPrefs::SetInt("fresh", 3);
    EXPECT_EQ(nf::PlayerPrefs::GetInt("fresh"), 3);
}

namespace {

Bytes RealStoreCutInHalf() {
    const fs::path db = nf::test::FreshProcessTmpDir("hostile_prefs_source") / "p.sqlite";
    nf::PlayerPrefs::Open(db);
    // The values alone come to 90,000 bytes, so half of the file still holds a whole header and
    // many pages, and the damage lies in what is absent after them.
    for (int i = 0; i < 300; ++i) nf::PlayerPrefs::SetString("key" + std::to_string(i), std::string(300, 'v'));
    nf::PlayerPrefs::Close();
    return Cut(*nf::files::ReadFileBytes(db), 0.5);
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Forms, HostilePrefs,
    testing::Values(HostileForm{"Text", [] { return Text("volume=3\nname=me\n"); }, "damaged"},
                    HostileForm{"Noise", [] {
                        Bytes b(8192);
                        // The bytes come from a formula, so each run tests the same noise. The
                        // first is 0, while a SQLite file starts with the letter S.
                        for (size_t i = 0; i < b.size(); ++i) b[i] = std::uint8_t((i * 2654435761u) >> 11);
                        return b;
                    }, "damaged"},
                    HostileForm{"HeaderOnly", [] { return Cut(RealStoreCutInHalf(), 0.01); }, "damaged"},
                    HostileForm{"CutInHalf", RealStoreCutInHalf, "damaged"}),
    FormName);
