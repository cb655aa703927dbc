/*
 * Checks mixed output sample by sample, with the test itself asking for the buffers a device would
 * request. Most clips hold one constant value, so an output sample shows the applied gain
 * directly, and counting samples that are not silent measures how long a voice sounded. Successive
 * Render calls continue from where the last one stopped, so voice changes made between them take
 * effect at known frames. The asset tests need no audio system and check how mixer JSON is loaded,
 * changed by exposed parameters, or refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"

using nf::AudioClip;
using nf::AudioMixer;
using nf::AudioSystem;
using nf::AudioVoice;

namespace {

constexpr int kOut = 48000;

// A clip holding one constant value: the mixer's output is then exactly the gain.
std::shared_ptr<AudioClip> Constant(float seconds, int rate, float value, int channels = 1) {
    // Rounded, so a product that falls just below a whole number, as 0.1 s × 48000 might in float,
    // still gives 4800 frames.
    auto clip = AudioClip::Create("dc", int(std::lround(seconds * rate)), channels, rate);
    // samples() counts frames per channel, so the buffer needs that many values for each channel.
    std::vector<float> pcm(size_t(clip->samples() * channels), value);
    clip->SetData(pcm.data(), pcm.size(), 0);
    return clip;
}

// Renders frames of stereo output in device-sized buffers; returns the left channel.
std::vector<float> Render(AudioSystem& s, int frames, int buffer = 512) {
    std::vector<float> left;
    std::vector<float> buf(size_t(buffer) * 2);
    for (int done = 0; done < frames; done += buffer) {
        // The last buffer may be shorter: 4800 frames are nine of 512 and one of 192. Rendering a
        // full one would move the voices too far.
        const int n = std::min(buffer, frames - done);
        s.Render(buf.data(), n);
        for (int i = 0; i < n; ++i) left.push_back(buf[size_t(2 * i)]);
    }
    return left;
}

// Counts the samples above a tiny threshold, which gives the sounding length in frames.
int Sounding(const std::vector<float>& v) {
    int n = 0;
    for (float x : v) n += std::fabs(x) > 1e-6f;
    return n;
}

// Volumes are in decibels and add up along the parents: Music is -6 - 6 = -12, and SFX has no
// volume of its own and so gets Master's -6.
const char* kMixerJson = R"({
  "name": "MainMixer",
  "groups": [ { "name": "Master", "volume": -6 },
              { "name": "Music", "parent": "Master", "volume": -6 },
              { "name": "SFX", "parent": "Master" } ],
  "exposed": { "Music Volume": "Music", "Master Volume": "Master" } })";

// Attaches a 48000 Hz output without opening a device, so frames are mixed only when a test calls
// Render. GoogleTest builds a new fixture, and so a new system, for each test.
struct Mixing : ::testing::Test {
    std::shared_ptr<AudioSystem> system = AudioSystem::Create();
    void SetUp() override { system->AttachDevice(kOut, 512); }
};

}  // namespace

TEST(AudioMixerAsset, LoadsGroupsAndExposedParameters) {
    auto mixer = AudioMixer::LoadFromJson(kMixerJson);
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->name(), "MainMixer");
    EXPECT_EQ(mixer->groupCount(), 3);
    auto music = mixer->FindGroup("Music");
    ASSERT_TRUE(music);
    EXPECT_EQ(music.name(), "Music");
    EXPECT_FALSE(mixer->FindGroup("Voice"));
    EXPECT_NEAR(music.LinearGain(), std::pow(10.f, -12.f / 20.f), 1e-6f);

    EXPECT_TRUE(mixer->SetFloat("Music Volume", -80.f));   // the floor is silence
    // At -80 the gain is exactly 0, not the 0.0001 that the decibel formula would give.
    EXPECT_EQ(music.LinearGain(), 0.f);
    EXPECT_EQ(mixer->GetFloat("Music Volume"), -80.f);
    EXPECT_TRUE(mixer->SetFloat("Music Volume", 0.f));
    // The exposed value replaces the group's own -6, so only Master's -6 is left, a gain of about
    // 0.501.
    EXPECT_NEAR(music.LinearGain(), std::pow(10.f, -6.f / 20.f), 1e-6f);
    EXPECT_TRUE(mixer->SetFloat("Master Volume", -200.f));   // clamped
    EXPECT_EQ(mixer->GetFloat("Master Volume"), -80.f);
    // Clearing drops the override and brings back the volume from the file.
    EXPECT_TRUE(mixer->ClearFloat("Master Volume"));
    EXPECT_EQ(mixer->GetFloat("Master Volume"), -6.f);

    EXPECT_FALSE(mixer->SetFloat("Nope", 0.f));
    float out = 42.f;
    EXPECT_FALSE(mixer->GetFloat("Nope", out));
    // A failed lookup leaves the caller's variable as it was.
    EXPECT_EQ(out, 42.f);
}

TEST(AudioMixerAsset, RefusesMalformedFiles) {
    const char* cases[] = {
        "not json",
        "[]",
        R"({"groups": []})",
        R"({"groups": [{"name": "Master"}, {"name": "Music"}]})",                      // two roots
        R"({"groups": [{"name": "A", "parent": "B"}, {"name": "B"}]})",                 // root with parent
        R"({"groups": [{"name": "Master"}, {"name": "X", "parent": "Y"}]})",            // unknown parent
        R"({"groups": [{"name": "Master"}, {"name": "Master", "parent": "Master"}]})",  // duplicate
        R"({"groups": [{"name": "Master", "volume": "loud"}]})",
        R"({"groups": [{"name": "Master"}], "exposed": {"P": "Missing"}})",
        R"({"groups": [{"name": "Master"}], "exposed": {"P": 3}})",
    };
    for (const char* json : cases) {
        nf::LogCapture log;
        EXPECT_EQ(AudioMixer::LoadFromJson(json), nullptr) << json;
        EXPECT_TRUE(log.contains("could not be loaded")) << json;
    }
}

// Output = clip value × voice volume × the product of group gains along the tree.
TEST_F(Mixing, GroupGainsInDecibelsScaleTheOutput) {
    auto mixer = AudioMixer::LoadFromJson(kMixerJson);
    AudioVoice music(system), sfx(system), direct(system);
    music.SetClip(Constant(1.f, kOut, 0.5f));
    music.SetOutputAudioMixerGroup(mixer->FindGroup("Music"));
    music.Play();
    auto out = Render(*system, 256);
    // -12 dB is a gain of about 0.251, so 0.5 becomes about 0.126.
    EXPECT_NEAR(out[100], 0.5f * std::pow(10.f, -12.f / 20.f), 1e-5f);

    sfx.SetClip(Constant(1.f, kOut, 0.25f));
    sfx.SetOutputAudioMixerGroup(mixer->FindGroup("SFX"));
    sfx.SetVolume(0.5f);
    sfx.Play();
    // The music voice plays on but adds nothing, so the next sample shows SFX alone: 0.25 × 0.5 ×
    // 0.501, about 0.063.
    mixer->SetFloat("Music Volume", -80.f);
    out = Render(*system, 256);
    EXPECT_NEAR(out[100], 0.125f * std::pow(10.f, -6.f / 20.f), 1e-5f);

    direct.SetClip(Constant(1.f, kOut, 0.1f));   // no group: unity gain
    direct.Play();
    sfx.SetMute(true);
    out = Render(*system, 256);
    EXPECT_NEAR(out[100], 0.1f, 1e-6f);
}

// A clip ends after its length / pitch of output, whatever its own rate.
TEST_F(Mixing, ResamplingForPitchAndClipRateSetsTheLength) {
    struct Case {
        int clipRate;
        float pitch;
        int expectFrames;
    };
    // Expected frames are one second divided by pitch, at the output rate. The 22050 Hz clip at
    // pitch 2 lasts 0.5 s, so 24000 frames.
    const Case cases[] = {
        {48000, 1.f, 48000}, {48000, 2.f, 24000}, {48000, 0.5f, 96000},
        {24000, 1.f, 48000}, {44100, 1.f, 48000}, {22050, 2.f, 24000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clipRate << " Hz at pitch " << c.pitch);
        AudioVoice v(system);
        v.SetClip(Constant(1.f, c.clipRate, 0.5f, 2));
        v.SetPitch(c.pitch);
        v.Play();
        // The extra 2048 frames make sure the end falls inside the render, so the voice can be
        // seen to stop and go back to 0.
        auto out = Render(*system, c.expectFrames + 2048);
        EXPECT_NEAR(Sounding(out), c.expectFrames, 2);
        EXPECT_FALSE(v.isPlaying());
        EXPECT_EQ(v.time(), 0.f);
    }
}

TEST_F(Mixing, InterpolatesBetweenSamplesWhenResampling) {
    // At 24000 Hz into 48000 Hz each output frame moves half a clip sample. Output 1 lies between
    // 0 and 0.01, giving 0.005, and output 4 falls on sample 2, giving 0.02.
    auto ramp = AudioClip::Create("ramp", 100, 1, 24000);
    std::vector<float> pcm(100);
    for (int i = 0; i < 100; ++i) pcm[size_t(i)] = float(i) / 100.f;
    ramp->SetData(pcm.data(), pcm.size(), 0);
    AudioVoice v(system);
    v.SetClip(ramp);
    v.Play();
    auto out = Render(*system, 8);
    EXPECT_NEAR(out[1], 0.005f, 1e-6f);   // halfway between the first two samples
    EXPECT_NEAR(out[4], 0.02f, 1e-6f);
}

TEST_F(Mixing, OneShotsOverlapOnOneVoice) {
    auto blip = Constant(0.1f, kOut, 0.2f);   // 4800 frames
    AudioVoice v(system);
    v.SetClip(Constant(1.f, kOut, 0.1f));
    v.Play();
    v.PlayOneShot(blip, 1.f);
    auto a = Render(*system, 2400);
    // The first shot covers output frames 0 to 4800 and this one 2400 to 7200. Index 2410 of the
    // next render is frame 4810, where the clip's 0.1 and the second shot's 0.2 × 0.5 add up to
    // 0.2.
    v.PlayOneShot(blip, 0.5f);
    auto b = Render(*system, 4800);
    EXPECT_NEAR(a[10], 0.3f, 1e-6f);           // clip + first shot
    EXPECT_NEAR(b[10], 0.4f, 1e-6f);           // clip + both shots
    EXPECT_NEAR(b[2400 + 10], 0.2f, 1e-6f);    // the first shot has ended
    v.SetVolume(0.5f);
    // Starts at frame 7200, when both shots are over, so only the clip at half volume is left:
    // 0.05.
    auto c = Render(*system, 2400);
    EXPECT_NEAR(c[10], 0.05f, 1e-6f);          // the second has ended too
}

TEST_F(Mixing, LoopsAndScheduledEndInTheMixer) {
    AudioVoice looped(system);
    looped.SetClip(Constant(0.01f, kOut, 0.25f));   // 480 frames
    looped.SetLoop(true);
    looped.Play();
    // 4800 frames are ten passes of the clip. A full count means there is no silent frame where it
    // wraps.
    auto out = Render(*system, 4800);
    EXPECT_EQ(Sounding(out), 4800);
    // Silences the loop, so that the count below measures the second voice alone.
    looped.Stop();

    AudioVoice ending(system);
    ending.SetClip(Constant(2.f, kOut, 0.25f));
    ending.Play();
    // The clock reads between mixed buffers; schedule from the next buffer's start.
    EXPECT_LE(system->time(), double(system->framesMixed()) / kOut);
    // The clip lasts 2 s, so the stop can only come from the schedule: 0.25 s × 48000 = 12000
    // frames.
    ending.SetScheduledEndTime(double(system->framesMixed()) / kOut + 0.25);
    out = Render(*system, 48000);
    EXPECT_NEAR(Sounding(out), 12000, 1);
    EXPECT_FALSE(ending.isPlaying());
}

TEST_F(Mixing, PauseHoldsTheMixAndPositionWhileTheClockRuns) {
    AudioVoice v(system);
    v.SetClip(Constant(1.f, kOut, 0.25f));
    v.Play();
    Render(*system, 4800);
    v.Pause();
    const double before = system->time();
    // Frames are still mixed while the voice is paused, so the clock moves on but the position
    // stays at 4800.
    auto out = Render(*system, 4800);
    EXPECT_EQ(Sounding(out), 0);
    EXPECT_EQ(v.timeSamples(), 4800);
    EXPECT_GT(system->time(), before);
    v.UnPause();
    Render(*system, 512);
    // Read between callbacks, the position lies inside the buffer just mixed.
    EXPECT_GE(v.timeSamples(), 4800);
    EXPECT_LE(v.timeSamples(), 4800 + 512);
    // Pausing again fixes the position at the exact end of the mixed buffer, 4800 + 512 = 5312,
    // where the reading before could only be bounded.
    v.Pause();
    EXPECT_EQ(v.timeSamples(), 4800 + 512);
}
