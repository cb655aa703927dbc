// The beat recorder on a synthesised 120 bpm click track, headless at 60 frames a second:
// the beat detector follows the playing source, the recorder keeps one time per click, the
// file reads back, a second run replaces the first, and an unsafe id writes nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/harness.hpp"
#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "engine/store/files.hpp"
#include "foundation/game_data_file.hpp"
#include "support/test_dirs.hpp"
#include "tools/dnb_generate_data_controller.hpp"
#include "tools/sound_synth.hpp"
#include "tools/stage_checks.hpp"

namespace nf {
namespace {

constexpr float kBpm = 120.0f;
constexpr float kSongSeconds = 12.0f;
// Beats earlier than this, less the tolerance, are ignored: neither a missed click nor a stray
// beat counts before 3.97 s.
constexpr float kSettleSeconds = 4.0f;   // the tracker's time to lock on
constexpr float kTolerance = 0.030f;

class BeatRecorderTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::unique_ptr<HeadlessHarness> h;
    DNBGenerateDataController* recorder = nullptr;

    void SetUp() override {
        // Several tests may share one process and so one pid; the counter keeps their folder names
        // apart.
        static std::atomic<int> counter{0};
        dir = test::FreshProcessTmpDir("beat_recorder_" + std::to_string(counter++));
        h = std::make_unique<HeadlessHarness>();
        files::SetPersistentDataPath(dir);
        RegisterStageCheckComponents();
        const std::vector<float> pcm = tools::MakeClickTrack(kBpm, kSongSeconds);
        auto clip = AudioClip::Create("click-120", static_cast<int>(pcm.size()), 1, tools::kSampleRate);
        ASSERT_TRUE(clip && clip->SetData(pcm.data(), pcm.size(), 0));
        SceneObject* o = SceneObject::Create("BeatRecorder");
        auto* source = o->AddComponent<AudioSource>();
        source->SetClip(clip);
        auto* detector = o->AddComponent<SourceBeatDetector>();
        detector->audioSource = source;
        recorder = o->AddComponent<DNBGenerateDataController>();
        recorder->songID = "click-120";
        recorder->songName = "Click";
        recorder->audioSource = source;
        recorder->audioProcessor = detector;
        h->Step(1);   // the first frame subscribes the recorder
    }
    void TearDown() override {
        // The harness goes before the process-wide state is reset and the folder removed. The
        // error_code overload keeps a failed removal from throwing out of TearDown.
        h.reset();
        ProcessState::ResetAll();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Starts a run and steps whole frames: 12 s gives 720, 0.5 s gives 30 and 0 s none at all. The
    // run is left open, so the caller ends it with FinishGenerateData.
    void Record(float seconds) {
        recorder->StartGenerateData();
        h->Step(static_cast<int>(seconds * 60.0f), 1.0f / 60.0f);
    }
};

TEST_F(BeatRecorderTest, OneBeatWithinThirtyMillisecondsOfEachClickAndNoExtras) {
    Record(kSongSeconds);
    ASSERT_TRUE(recorder->FinishGenerateData());
    const auto saved = GameDataFile::Instance().LoadDataFile<std::vector<float>>("click-120");
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, recorder->listNotes);
    const float period = 60.0f / kBpm;
    // One slot per click index: 12 / 0.5 + 1 = 25, so index 24 covers a beat right at the end of
    // the song.
    std::vector<int> hits(static_cast<size_t>(kSongSeconds / period) + 1, 0);
    int extras = 0;
    for (float t : *saved) {
        if (t < kSettleSeconds - kTolerance) continue;
        // Each beat is matched to its nearest click. 4.51 s gives 9.02, so click 9, 10 ms off: a
        // hit. 4.2 s gives 8.4, so click 8, 200 ms off: an extra.
        const int k = static_cast<int>(std::lround(t / period));
        if (std::fabs(t - static_cast<float>(k) * period) <= kTolerance && k < static_cast<int>(hits.size())) ++hits[size_t(k)];
        else ++extras;
    }
    EXPECT_EQ(extras, 0);
    // Checks clicks 8 to 23, from 4.0 s to 11.5 s. A count of exactly 1 also catches two beats
    // close to the same click, which the extras count lets through.
    for (int k = static_cast<int>(std::ceil(kSettleSeconds / period)); static_cast<float>(k) * period < kSongSeconds; ++k)
        EXPECT_EQ(hits[size_t(k)], 1) << "click " << k << " at " << static_cast<float>(k) * period << " s";
}

TEST_F(BeatRecorderTest, ASecondRunReplacesTheFileAndAnEmptyRunWritesAnEmptyList) {
    Record(3.0f);
    ASSERT_TRUE(recorder->FinishGenerateData());
    // No frame is stepped here, so the list is just as StartGenerateData left it, and the next
    // finish has to overwrite the first file with nothing in it.
    Record(0.0f);
    EXPECT_TRUE(recorder->listNotes.empty()) << "a start clears the list";
    ASSERT_TRUE(recorder->FinishGenerateData());
    const auto saved = GameDataFile::Instance().LoadDataFile<std::vector<float>>("click-120");
    ASSERT_TRUE(saved);
    // A file with an empty list still loads; the optional checked above tells it from a file that
    // could not be read.
    EXPECT_TRUE(saved->empty());
    EXPECT_FALSE(recorder->isPlaying);
}

TEST_F(BeatRecorderTest, AnUnsafeSongIdWritesNothing) {
    for (const char* id : {"../x", "", "a/b", ".."}) {
        recorder->songID = id;
        LogCapture log;
        Record(0.5f);
        EXPECT_FALSE(recorder->FinishGenerateData()) << id;
        EXPECT_TRUE(log.contains("is not a safe file name; nothing was written")) << id;
    }
    // Joined to the data folder, the id "../x" would name this file one level up, so the parent is
    // checked as well as the folder itself.
    EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / "x.dat"));
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

}  // namespace
}  // namespace nf

namespace nf {
namespace {

TEST_F(BeatRecorderTest, TheFuzzSeedIsARecorderFileTheGameReads) {
    const std::filesystem::path seed =
        std::filesystem::path(NF_SOURCE_CONTENT_DIR).parent_path() / "fuzz/seeds/nrbf/beat_recorder_click_120.dat";
    // The copy goes into the persistent data folder because LoadDataFile takes a bare name: "seed"
    // reads seed.dat there.
    std::filesystem::copy_file(seed, dir / "seed.dat");
    const auto beats = GameDataFile::Instance().LoadDataFile<std::vector<float>>("seed");
    ASSERT_TRUE(beats);
    ASSERT_EQ(beats->size(), 21u);
    // 11.4833 is 689 / 60, a frame time, about 17 ms ahead of the click at 11.5 s.
    EXPECT_NEAR(beats->back(), 11.4833f, 1e-4f);
}

}  // namespace
}  // namespace nf
