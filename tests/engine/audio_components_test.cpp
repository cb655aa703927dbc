/*
 * Runs audio and video components inside a headless scene, where time moves by explicit steps
 * instead of a device or a real clock. The fixture writes a one-second tone and points the content
 * path at it, so scene JSON can name the clip by a relative path. The tests then load a scene,
 * step it, and compare media time with the number of steps taken.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/audio/audio_components.hpp"
#include "engine/core/harness.hpp"
#include "engine/store/files.hpp"
#include "support/test_dirs.hpp"

namespace fs = std::filesystem;

namespace {

// A content folder with one short tone, and a scene that plays it on wake.
class AudioComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = nf::test::FreshProcessTmpDir("nf_audio_comp");
        fs::create_directories(dir_ / "Audio");
        SF_INFO info{};
        info.samplerate = 22050;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* f = sf_open((dir_ / "Audio" / "tone.wav").c_str(), SFM_WRITE, &info);
        ASSERT_NE(f, nullptr);
        std::vector<float> s(22050);  // 1 s
        for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(6.2831853f * 440.0f * float(i) / 22050.0f);
        sf_writef_float(f, s.data(), sf_count_t(s.size()));
        sf_close(f);
        // Kept so TearDown can restore it, since the content path outlives this fixture.
        old_ = nf::files::ContentPath();
        nf::files::SetContentPath(dir_);
    }
    void TearDown() override {
        // Restoring first means the content path does not point at a deleted folder.
        nf::files::SetContentPath(old_);
        fs::remove_all(dir_);
    }
    fs::path dir_, old_;
};

TEST_F(AudioComponentsTest, SceneSourcePlaysOnWakeAdvancesHeadlessAndCopiesSettings) {
    nf::HeadlessHarness h;
    h.LoadSceneJson(nlohmann::json::parse(R"({"objects": [
        {"name": "Music", "components": [
           {"type": "AudioSource", "clip": "Audio/tone", "volume": 0.5, "pitch": 2.0, "playOnAwake": true}]},
        {"name": "Silent", "components": [{"type": "AudioSource", "clip": "Audio/missing"}]}
    ]})"));
    // One step wakes the scene and already counts towards playback time, which is why 16 steps are
    // reckoned below.
    h.Step(1, 1.0f / 60.0f);
    auto* music = nf::SceneObject::Find("Music")->GetComponent<nf::AudioSource>();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->clip(), nullptr);
    EXPECT_NEAR(music->clip()->length(), 1.0f, 1e-3f);
    EXPECT_FLOAT_EQ(music->volume(), 0.5f);
    EXPECT_TRUE(music->isPlaying());
    h.Step(15, 1.0f / 60.0f);  // 0.25 s more at pitch 2
    // 16 steps of 1/60 s at pitch 2 give about 0.533 s of clip time.
    EXPECT_NEAR(music->time(), 2.0f * 16.0f / 60.0f, 0.02f);
    // 46 steps in total make 0.77 s, or 1.53 s of clip time, which is past the 1 s end.
    h.Step(30, 1.0f / 60.0f);
    EXPECT_FALSE(music->isPlaying()) << "a 1 s clip at pitch 2 ends after 0.5 s";

    // A clip that cannot be found leaves the component in place with a null clip, and the rest of
    // the scene still loads.
    auto* silent = nf::SceneObject::Find("Silent")->GetComponent<nf::AudioSource>();
    EXPECT_EQ(silent->clip(), nullptr);
    silent->Play();  // no clip: nothing happens, nothing breaks
    EXPECT_FALSE(silent->isPlaying());

    auto* copy = nf::Instantiate(nf::SceneObject::Find("Music"));
    auto* copied = copy->GetComponent<nf::AudioSource>();
    // Pointer equality: the copy shares the loaded clip and does not decode it again.
    EXPECT_EQ(copied->clip(), music->clip());
    EXPECT_FLOAT_EQ(copied->pitch(), 2.0f);
    copy->SetActive(false);
    EXPECT_FALSE(copied->isPlaying());
}

TEST_F(AudioComponentsTest, VideoPlayerComponentRunsItsClockOnUnscaledTime) {
    nf::HeadlessHarness h;
    h.LoadSceneJson(nlohmann::json::parse(R"({"objects": [
        {"name": "Screen", "components": [{"type": "VideoPlayer", "length": 2.0, "playOnAwake": true}]}
    ]})"));
    int started = 0;
    auto* video = nf::SceneObject::Find("Screen")->GetComponent<nf::VideoPlayer>();
    ASSERT_NE(video, nullptr);
    // Subscribed after loading but before the first step, so the start that playOnAwake causes is
    // still seen.
    video->started.Add([&] { ++started; });
    nf::Time::timeScale = 0.5f;
    // 60 steps make 1 s of unscaled time. A clock that followed timeScale would read 0.5, and the
    // 2 s length keeps the video from ending first.
    h.Step(60, 1.0f / 60.0f);
    // timeScale is static, so it is reset before the checks to keep it from reaching other tests.
    nf::Time::timeScale = 1.0f;
    EXPECT_EQ(started, 1);
    EXPECT_NEAR(video->time(), 1.0, 0.02);
}

}  // namespace
