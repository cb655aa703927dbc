/*
 * Drives a voice with no sound device by stepping the audio system's clock by hand, then reads
 * back position, playing state and per-frame records. A call on the voice changes its state at
 * once, but position, clip ends, scheduled ends and one-shots move on when the system advances.
 * Tests therefore alternate voice calls with a counted number of frames, and choose counts that
 * land clearly before or after the moment of interest. Records pile up in the system until they
 * are cleared.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_system.hpp"

using nf::AudioClip;
using nf::AudioSystem;
using nf::AudioVoice;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Sizes the clip from its duration: 3 s at 44100 Hz gives 132300 frames in one channel. No sample
// data is passed, since the tests look at timing and levels and never at the signal.
std::shared_ptr<AudioClip> Silent(float seconds, int rate = 48000, const char* name = "clip") {
    return AudioClip::Create(name, int(seconds * rate), 1, rate);
}

// Advances in many small steps, not one large one, so ends and loop points are crossed inside a
// frame as in a running game.
void Step(AudioSystem& s, int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) s.AdvanceHeadless(dt);
}

// The system is declared before the voice because the voice's initializer uses it. Members are
// destroyed in reverse order, so the voice goes first. GoogleTest builds a new fixture for each
// test, so the clock, records and voice count start fresh.
struct HeadlessVoice : ::testing::Test {
    std::shared_ptr<AudioSystem> system = AudioSystem::Create();
    AudioVoice voice{system};
};

}  // namespace

// The position advances by unscaled dt × pitch; the harness never passes scaled time.
TEST_F(HeadlessVoice, PositionAdvancesByPitch) {
    // 60 frames of 1/60 s at pitch 1.5 give 1.5 s of clip, or 66150 samples at 44100 Hz. The
    // system clock ignores pitch and reads 1.0 s. The tolerances absorb the rounding of sixty
    // float additions.
    voice.SetClip(Silent(3.f, 44100));
    voice.SetPitch(1.5f);
    voice.Play();
    Step(*system, 60);
    EXPECT_NEAR(voice.time(), 1.5f, 1e-3f);
    EXPECT_NEAR(double(voice.timeSamples()), 1.5 * 44100, 5);
    EXPECT_NEAR(system->time(), 1.0, 1e-4);
    EXPECT_TRUE(voice.isPlaying());
}

TEST_F(HeadlessVoice, PauseKeepsPositionStopResetsPlayResumesOrRestarts) {
    voice.SetClip(Silent(5.f));
    voice.Play();
    Step(*system, 30);
    voice.Pause();
    EXPECT_FALSE(voice.isPlaying());
    EXPECT_TRUE(voice.isPaused());
    // These 30 frames pass while paused, so the position stays at 0.5 s. The 30 after UnPause
    // bring it to 1.0 s.
    Step(*system, 30);
    EXPECT_NEAR(voice.time(), 0.5f, 1e-3f);
    voice.UnPause();
    Step(*system, 30);
    EXPECT_NEAR(voice.time(), 1.0f, 1e-3f);

    voice.Pause();
    voice.Play();   // a paused voice resumes
    EXPECT_NEAR(voice.time(), 1.0f, 1e-3f);
    voice.Play();   // a playing voice restarts
    EXPECT_EQ(voice.time(), 0.f);

    Step(*system, 60);
    voice.Stop();
    EXPECT_FALSE(voice.isPlaying());
    EXPECT_EQ(voice.time(), 0.f);
    // A stopped voice must not creep forward while the system keeps advancing.
    Step(*system, 10);
    EXPECT_EQ(voice.time(), 0.f);

    voice.SetTime(2.f);   // a position set while stopped is where Play starts
    voice.Play();
    // 6 frames add 0.1 s to the 2.0 s set before Play, which shows that Play did not rewind.
    Step(*system, 6);
    EXPECT_NEAR(voice.time(), 2.1f, 1e-3f);
}

TEST_F(HeadlessVoice, ClipEndStopsUnlessLooping) {
    voice.SetClip(Silent(1.f));
    voice.Play();
    // 59 frames reach about 0.983 s of a 1 s clip. The next step takes two frames, not one,
    // because sixty rounded additions may fall just short of 1.0.
    Step(*system, 59);
    EXPECT_TRUE(voice.isPlaying());
    Step(*system, 2);
    EXPECT_FALSE(voice.isPlaying());
    EXPECT_EQ(voice.time(), 0.f);

    voice.SetLoop(true);
    voice.Play();
    Step(*system, 75);   // 1.25 s
    EXPECT_TRUE(voice.isPlaying());
    // Looping keeps the remainder past the end: 1.25 s in a 1 s clip leaves 0.25 s, not 0.
    EXPECT_NEAR(voice.time(), 0.25f, 1e-3f);
}

TEST_F(HeadlessVoice, PositionWritesAreClampedToTheClip) {
    struct Case {
        float set;
        float expect;
    };
    // In range is kept, below zero becomes 0, past the end becomes the 2 s length, and NaN becomes
    // 0. NaN needs its own row because it compares false with both bounds, so plain comparisons
    // can let it through.
    const Case cases[] = {{0.75f, 0.75f}, {-3.f, 0.f}, {9.f, 2.f}, {NAN, 0.f}};
    voice.SetClip(Silent(2.f));
    for (const auto& c : cases) {
        voice.SetTime(c.set);
        EXPECT_FLOAT_EQ(voice.time(), c.expect) << c.set;
    }
    // The sample position and the time are two views of one position: 24000 / 48000 = 0.5 s.
    voice.SetTimeSamples(24000);
    EXPECT_FLOAT_EQ(voice.time(), 0.5f);
    EXPECT_EQ(voice.timeSamples(), 24000);

    AudioVoice empty(system);   // no clip: reads 0, writes ignored, Play does nothing
    empty.SetTime(1.f);
    empty.Play();
    EXPECT_EQ(empty.time(), 0.f);
    EXPECT_FALSE(empty.isPlaying());
}

TEST_F(HeadlessVoice, ScheduledEndStopsAtTheSystemTime) {
    voice.SetClip(Silent(5.f));
    Step(*system, 30);   // the clock is at 0.5 s
    voice.Play();
    // The end is given on the system clock, not as a clip position. With the clock at 0.5 s it
    // falls at 0.75 s, when the voice is only about 0.25 s into its 5 s clip. 14 frames reach
    // 0.733 s and two more reach 0.767 s.
    voice.SetScheduledEndTime(system->time() + 0.25);
    Step(*system, 14);
    EXPECT_TRUE(voice.isPlaying());
    Step(*system, 2);   // crosses 0.75 s
    EXPECT_FALSE(voice.isPlaying());
    EXPECT_EQ(voice.time(), 0.f);
    // Reaching the end uses it up, so a later Play is not cut off by it.
    EXPECT_FALSE(voice.scheduledEndTime().has_value());

    voice.SetScheduledEndTime(0.1);   // already past, then Play clears it
    voice.Play();
    Step(*system, 10);
    EXPECT_TRUE(voice.isPlaying());
}

TEST_F(HeadlessVoice, OneShotsOverlapAndCountAsPlaying) {
    auto shortClip = Silent(0.5f, 48000, "blip");
    // The voice has no clip of its own here, so isPlaying answers from the one-shots alone.
    voice.PlayOneShot(shortClip, 0.5f);
    Step(*system, 15);
    voice.PlayOneShot(shortClip, 1.f);
    Step(*system, 1);
    EXPECT_TRUE(voice.isPlaying());
    auto recs = system->records();
    // Must be an ASSERT: calling back() on an empty vector is undefined, so the test has to leave
    // here.
    ASSERT_FALSE(recs.empty());
    EXPECT_EQ(recs.back().oneShots, 2);
    Step(*system, 15);   // the first ends at 0.5 s, the second plays on
    EXPECT_EQ(system->records().back().oneShots, 1);
    // After 46 frames in all, the second one-shot has run for 31, about 0.517 s, and is over as
    // well.
    Step(*system, 15);
    EXPECT_FALSE(voice.isPlaying());

    voice.PlayOneShot(shortClip);
    voice.Pause();
    // 60 frames are twice the length of the one-shot. It still plays after UnPause, so Pause holds
    // one-shots too.
    Step(*system, 60);
    EXPECT_TRUE(voice.isPaused());
    voice.UnPause();
    EXPECT_TRUE(voice.isPlaying());
    voice.Stop();
    EXPECT_FALSE(voice.isPlaying());
}

TEST_F(HeadlessVoice, RecordsVolumeGainAndPitchOfPlayingVoices) {
    // Music feeds Master, so the gains multiply along the route: 0 dB times -6 dB is about 0.501.
    // With volume 0.5 the recorded gain is about 0.251.
    auto mixer = nf::AudioMixer::Create("m", {{"Master", "", -6.f}, {"Music", "Master", 0.f}});
    voice.SetClip(Silent(2.f, 48000, "song"));
    voice.SetOutputAudioMixerGroup(mixer->FindGroup("Music"));
    voice.SetVolume(0.5f);
    voice.SetPitch(1.25f);
    voice.Play();
    AudioVoice idle(system);
    idle.SetClip(Silent(1.f));
    Step(*system, 2);
    voice.SetMute(true);
    Step(*system, 1);

    auto recs = system->records();
    // One playing voice over three frames makes three records, the last one muted.
    ASSERT_EQ(recs.size(), 3u);   // the idle voice is not recorded
    EXPECT_EQ(recs[0].voiceId, voice.id());
    EXPECT_EQ(recs[0].clipName, "song");
    EXPECT_FLOAT_EQ(recs[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(recs[0].pitch, 1.25f);
    EXPECT_NEAR(recs[0].gain, 0.5f * std::pow(10.f, -6.f / 20.f), 1e-5f);
    // A record holds the position after that frame's advance: two frames at pitch 1.25 give about
    // 0.042 s.
    EXPECT_NEAR(recs[1].time, 2 * kFrame * 1.25f, 1e-4f);
    // A muted voice is still recorded, with volume and gain at 0, so silence can be told apart
    // from not playing.
    EXPECT_EQ(recs[2].volume, 0.f);
    EXPECT_EQ(recs[2].gain, 0.f);
    system->ClearRecords();
    EXPECT_TRUE(system->records().empty());
}

TEST_F(HeadlessVoice, SettersClampAndCopiesTakeSettingsNotPlayback) {
    voice.SetVolume(3.f);
    EXPECT_EQ(voice.volume(), 1.f);
    voice.SetVolume(-1.f);
    EXPECT_EQ(voice.volume(), 0.f);
    voice.SetPitch(-2.f);
    EXPECT_EQ(voice.pitch(), 0.f);
    // NaN falls back to the normal pitch of 1, whereas a negative pitch is clamped to 0.
    voice.SetPitch(NAN);
    EXPECT_EQ(voice.pitch(), 1.f);

    voice.SetClip(Silent(2.f));
    voice.SetVolume(0.3f);
    voice.SetLoop(true);
    voice.Play();
    Step(*system, 10);
    // The copy is taken from a voice in mid-play, so a copied playback state would show up in
    // isPlaying.
    AudioVoice copy(voice);
    EXPECT_EQ(copy.clip(), voice.clip());
    EXPECT_FLOAT_EQ(copy.volume(), 0.3f);
    EXPECT_TRUE(copy.loop());
    EXPECT_FALSE(copy.isPlaying());
    EXPECT_NE(copy.id(), voice.id());
    EXPECT_EQ(system->voiceCount(), 2);

    // A move hands over the existing registration and the count stays at 2. A temporary voice adds
    // one and gives it back when its scope ends.
    AudioVoice moved(std::move(copy));
    EXPECT_EQ(system->voiceCount(), 2);
    { AudioVoice temp(system); EXPECT_EQ(system->voiceCount(), 3); }
    EXPECT_EQ(system->voiceCount(), 2);
}
