// The audio manager: stored volumes and their switches, the music cross-fade, the effect
// pool, the loop flag and loop ranges, missing clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_system.hpp"
#include "engine/core/time.hpp"
#include "engine/core/resources.hpp"
#include "music/audio_manager.hpp"
#include "music/audio_test_support.hpp"

namespace nf {
namespace {

using audiotest::AudioWorld;

// Runs AudioManager2 in a headless world and checks what a call leaves in the stored preferences,
// on the music source and in the effect and voice source lists. A test starts on a fresh
// preferences file, so the first am() call finds no stored volumes and writes the defaults. Fades,
// loop ranges and clip ends are carried forward by Step, which is why the frame counts below are
// chosen against clip and fade lengths. The helpers look the manager up anew on each call, because
// Restart replaces the whole world while the preferences stay.
class AudioManagerTest : public AudioWorld {
protected:
    AudioManager2* am() { return AudioManager2::Instance(); }
    AudioSource* music() { return am()->bgmSource.get(); }
    AudioClipPtr Clip(const char* path) { return Resources::Load<AudioClip>(path); }
};

// ---- volumes ----

TEST_F(AudioManagerTest, FirstRunUsesAndStoresTheDefaults) {
    // This has to come before the first am() call, because getting the instance is what stores the
    // defaults.
    EXPECT_FALSE(PlayerPrefs::HasKey(AudioPrefKeys::MusicVolumeKey));
    AudioManager2* m = am();
    EXPECT_TRUE(PlayerPrefs::HasKey(AudioPrefKeys::MusicVolumeKey));
    EXPECT_TRUE(PlayerPrefs::HasKey(AudioPrefKeys::SfxVolumeKey));
    EXPECT_TRUE(PlayerPrefs::HasKey(AudioPrefKeys::VoiceVolumeKey));
    EXPECT_FLOAT_EQ(m->musicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(m->sfxVolume(), 0.5f);
    EXPECT_FLOAT_EQ(m->voiceVolume(), 0.5f);
    EXPECT_FLOAT_EQ(music()->volume(), 0.3f);
    EXPECT_FALSE(m->IsMute());
    // A volume of -1 means none is given, so the new source takes the stored effect volume, 0.5
    // here.
    m->PlaySFX("confirmMenu", "", -1);
    m->PlayVoiceClip("pixelText");
    EXPECT_FLOAT_EQ(m->audioSourcesSFX.at(0)->volume(), 0.5f);
    EXPECT_FLOAT_EQ(m->audioSourcesVoices.at(0)->volume(), 0.5f);
}

TEST_F(AudioManagerTest, OneManagerPerRun) {
    AudioManager2* first = am();
    SceneObject* other = SceneObject::Create("Other");
    other->AddComponent<AudioSource>();
    other->AddComponent<AudioManager2>();
    // The lookup below comes a frame later, so a removal that is put off until the end of the
    // frame still counts.
    Step();
    EXPECT_EQ(AudioManager2::Instance(), first);
    EXPECT_EQ(other->GetComponent<AudioManager2>(), nullptr) << "the second manager removes itself";
}

// Each row: what the player chose, then a sequence of switches; the stored volumes after.
struct SwitchCase {
    const char* name;
    float chosenMusic, chosenSfx, chosenVoice;   // < 0: never chosen (defaults)
    // "restart" is accepted too: it rebuilds the world on the same preferences file, so what the
    // checks see afterwards must have come from storage.
    std::vector<const char*> steps;              // "music-off", "music-on", "fx-off", "fx-on", "mute", "unmute"
    float music, sfx, voice;
    bool isMute;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SwitchCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class AudioSwitches : public AudioManagerTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(AudioSwitches, StoredVolumes) {
    const SwitchCase& c = GetParam();
    AudioManager2* m = am();
    // A negative value skips the call and leaves the default in place, while 0 would count as a
    // real choice of silence.
    if (c.chosenMusic >= 0) m->ChangeBGMusicVolume(c.chosenMusic);
    if (c.chosenSfx >= 0) m->ChangeSFXVolume(c.chosenSfx);
    if (c.chosenVoice >= 0) m->ChangeVoiceVolume(c.chosenVoice);
    // The step is turned into a std::string so that the comparisons below look at the text and not
    // at pointer values.
    for (std::string s : c.steps) {
        if (s == "music-off") am()->MusicOn(false);
        else if (s == "music-on") am()->MusicOn(true);
        else if (s == "fx-off") am()->EffectOn(false);
        else if (s == "fx-on") am()->EffectOn(true);
        else if (s == "mute") am()->Mute(true);
        else if (s == "unmute") am()->Mute(false);
        else if (s == "restart") Restart();
        else FAIL() << s;
    }
    // The pointer taken at the top belongs to the world before a "restart" step, so it is fetched
    // again before the checks.
    m = am();
    EXPECT_FLOAT_EQ(m->musicVolume(), c.music);
    EXPECT_FLOAT_EQ(m->sfxVolume(), c.sfx);
    EXPECT_FLOAT_EQ(m->voiceVolume(), c.voice);
    EXPECT_FLOAT_EQ(music()->volume(), c.music) << "the music source follows the stored volume";
    EXPECT_EQ(m->IsMute(), c.isMute);
}

// The repeated switches guard the remembered volumes. After the first "mute" the stored values are
// 0, 0, 0; if the second took those as the player's choice, "unmute" would give back silence
// instead of .7, .6, .4. The case names become test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioSwitches,
    ::testing::Values(
        SwitchCase{"music_off_stays_off_after_restart", -1, -1, -1, {"music-off", "restart"}, 0.f, .5f, .5f, false},
        SwitchCase{"music_on_default_when_never_chosen", -1, -1, -1, {"music-off", "restart", "music-on"}, .3f, .5f,
                   .5f, false},
        // The switches give back what the player chose, not a fixed default.
        SwitchCase{"music_on_gives_back_the_chosen_volume", .8f, -1, -1, {"music-off", "restart", "music-on"}, .8f,
                   .5f, .5f, false},
        SwitchCase{"effects_on_keeps_a_chosen_volume", -1, .8f, -1, {"fx-on"}, .3f, .8f, .5f, false},
        SwitchCase{"effects_on_gives_back_the_chosen_volume", -1, .9f, -1, {"fx-off", "fx-on"}, .3f, .9f, .5f, false},
        SwitchCase{"music_and_effects_off_voices_still_on", -1, -1, -1, {"music-off", "fx-off"}, 0.f, 0.f, .5f, false},
        SwitchCase{"mute", .7f, .6f, .4f, {"mute"}, 0.f, 0.f, 0.f, true},
        SwitchCase{"unmute_gives_back_all_three", .7f, .6f, .4f, {"mute", "unmute"}, .7f, .6f, .4f, false},
        SwitchCase{"mute_twice_then_unmute", .7f, .6f, .4f, {"mute", "mute", "restart", "unmute"}, .7f, .6f, .4f,
                   false},
        SwitchCase{"off_twice_keeps_the_first_volume", .8f, -1, -1, {"music-off", "music-off", "music-on"}, .8f, .5f,
                   .5f, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(AudioManagerTest, ChangeMasterVolumeSetsAllThree) {
    // Puts one source into the pool first, so the last check can see that an existing source
    // follows the change and index 0 is valid.
    am()->PlaySFX("confirmMenu", "", -1);
    am()->ChangeMasterVolume(0.25f);
    EXPECT_FLOAT_EQ(am()->musicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(am()->sfxVolume(), 0.25f);
    EXPECT_FLOAT_EQ(am()->voiceVolume(), 0.25f);
    EXPECT_FLOAT_EQ(am()->audioSourcesSFX[0]->volume(), 0.25f);
}

// ---- music ----

TEST_F(AudioManagerTest, SameClipAlreadyPlayingIsLeftAlone) {
    AudioClipPtr menu = Clip("Audio/menuMusic");
    am()->PlayBGMusic(menu, false);
    Step(30);
    float t = music()->time();
    // The fade is asked for this time, yet the call must do nothing. The position is about 0.5 s
    // after 30 frames; a restart would leave it near one frame, 0.017 s, and fail the comparison.
    am()->PlayBGMusic(menu, true);
    Step();
    EXPECT_GT(music()->time(), t) << "no restart";
    EXPECT_FLOAT_EQ(music()->volume(), 0.3f) << "no fade";
}

TEST_F(AudioManagerTest, SameClipPausedOrStoppedFadesInAgain) {
    for (bool pause : {true, false}) {
        AudioClipPtr menu = Clip("Audio/menuMusic");
        // In the second round the clip still plays from the first, so this call leaves it alone
        // and the stop below acts on running music.
        am()->PlayBGMusic(menu, false);
        Step(10);
        pause ? am()->PauseBGM() : am()->StopBGM();
        EXPECT_FALSE(music()->isPlaying());
        am()->PlayBGMusic(menu, true);
        // 60 frames are 1 s, longer than a whole fade, so the volume must be back at the stored
        // 0.3 and not partway.
        Step(60);
        EXPECT_TRUE(music()->isPlaying()) << (pause ? "paused" : "stopped");
        EXPECT_FLOAT_EQ(music()->volume(), 0.3f);
    }
}

TEST_F(AudioManagerTest, CrossFadeIsSmoothFromFullToSilenceAndBack) {
    am()->ChangeBGMusicVolume(0.6f);
    am()->PlayBGMusic(Clip("Audio/menuMusic"), false);
    Step(5);
    AudioClipPtr next = Clip("Audio/cheeringppl");
    am()->PlayBGMusic(next, true);
    // Both lists get a sample before the first step, so index i holds the state i frames after the
    // call.
    std::vector<float> volumes{music()->volume()};
    std::vector<bool> onNext{music()->clip() == next};
    for (int i = 0; i < 45; ++i) {
        Step(1, 1.0f / 60.0f);
        volumes.push_back(music()->volume());
        onNext.push_back(music()->clip() == next);
    }
    EXPECT_NEAR(volumes.front(), 0.6f, 1e-4f) << "the fade-out starts at the full volume";
    float maxStep = 0.f;
    for (size_t i = 1; i < volumes.size(); ++i) maxStep = std::max(maxStep, std::fabs(volumes[i] - volumes[i - 1]));
    // 0.6 over 0.3 s at 60 frames per second is 0.033 per frame; the old 30 % jump was 0.42.
    EXPECT_LT(maxStep, 0.05f);
    // If the clip never changed, this index would equal the size, and the assertion stops the test
    // before volumes[switched] reads past the end.
    size_t switched = size_t(std::find(onNext.begin(), onNext.end(), true) - onNext.begin());
    ASSERT_LT(switched, onNext.size());
    // 0.3 s at 60 frames per second is 18 frames; the margin of 2 allows for the frame in which
    // the fade begins or ends.
    EXPECT_NEAR(switched, 18u, 2u) << "the clip changes after 0.3 s of fade-out";
    EXPECT_LT(volumes[switched], 0.05f) << "silent at the switch";
    EXPECT_FLOAT_EQ(volumes.back(), 0.6f);
    EXPECT_FLOAT_EQ(am()->fadeFactor(), 1.0f);
}

TEST_F(AudioManagerTest, FadeRunsOnUnscaledTimeWhileTheGameIsPaused) {
    am()->PlayBGMusic(Clip("Audio/menuMusic"), false);
    // The time scale is static and outlives the test, so it is kept here and put back before the
    // checks.
    const float scale = Time::timeScale;
    Time::timeScale = 0.f;
    am()->PlayBGMusic(Clip("Audio/cheeringppl"), true);
    // 45 frames are 0.75 s of real frame time but 0 s of scaled time. A fade on scaled time would
    // still be at its start, with menuMusic on the source.
    Step(45);
    Time::timeScale = scale;
    EXPECT_EQ(music()->clip()->name(), "cheeringppl");
    EXPECT_FLOAT_EQ(am()->fadeFactor(), 1.f);
}

TEST_F(AudioManagerTest, VolumeChangeDuringAFadeKeepsTheFade) {
    am()->PlayBGMusic(Clip("Audio/menuMusic"), false);
    am()->PlayBGMusic(Clip("Audio/cheeringppl"), true);
    // 6 frames are 0.1 s, inside the 0.3 s fade-out, so the factor lies strictly between 0 and 1.
    Step(6);
    float factor = am()->fadeFactor();
    ASSERT_GT(factor, 0.f);
    ASSERT_LT(factor, 1.f);
    am()->MusicOn(true);   // the settings screen touched while the music fades
    // The source volume is the stored volume times the fade factor. At a factor of 0.67 it must be
    // about 0.2; writing the plain 0.3 would be heard as a jump.
    EXPECT_NEAR(music()->volume(), 0.3f * factor, 1e-4f);
}

TEST_F(AudioManagerTest, ANewerFadeTakesOver) {
    am()->PlayBGMusic(Clip("Audio/menuMusic"), false);
    AudioClipPtr a = Clip("Audio/cheeringppl"), b = Clip("Audio/whoosh");
    am()->PlayBGMusic(a, true);
    // 3 frames are 0.05 s, so the first fade is still going down and has not yet changed the clip
    // when the second one starts.
    Step(3);
    am()->PlayBGMusic(b, true);
    std::vector<AudioClipPtr> seen;
    for (int i = 0; i < 60; ++i) {
        Step();
        // Only changes are recorded, so the list is the order of clips heard. One frame with the
        // first fade's clip would be enough to show up in it.
        if (seen.empty() || seen.back() != music()->clip()) seen.push_back(music()->clip());
    }
    EXPECT_EQ(seen.back(), b);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), a), 0) << "the first fade never put its clip on";
    EXPECT_FLOAT_EQ(music()->volume(), 0.3f);
}

TEST_F(AudioManagerTest, FadeToNoClipStopsTheMusic) {
    am()->PlayBGMusic(Clip("Audio/menuMusic"), false);
    am()->PlayBGMusic(nullptr, true);
    // 30 frames are 0.5 s, which covers the 0.3 s fade-out; only after that is the source stopped
    // and its clip dropped.
    Step(30);
    EXPECT_FALSE(music()->isPlaying());
    EXPECT_EQ(music()->clip(), nullptr);
}

TEST_F(AudioManagerTest, MusicByNameAndMissingClips) {
    am()->PlayBGMusic("menuMusic");
    Step(30);
    ASSERT_NE(music()->clip(), nullptr);
    EXPECT_EQ(music()->clip()->name(), "menuMusic");
    EXPECT_TRUE(music()->loop()) << "looping is on by default";

    // Clearing the log ties the count below to these five calls: one music name, one voice name,
    // and three effects, of which one is a null clip.
    h().log.clear();
    am()->PlayBGMusic("noSuchSong");
    am()->PlaySFX("noSuchEffect", "", -1);
    am()->PlayVoiceClip("noSuchVoice");
    am()->PlaySFX(AudioClipPtr{}, "");
    am()->PlaySFX("../content/Audio/confirmMenu", "", -1);   // outside names never leave the folder
    EXPECT_TRUE(h().log.contains("Not found BGMusic: noSuchSong"));
    EXPECT_EQ(h().log.count("Not found"), 5);
    EXPECT_EQ(music()->clip()->name(), "menuMusic") << "nothing else changes";
}

// ---- effects ----

TEST_F(AudioManagerTest, FullEffectPoolReusesTheOldestSource) {
    AudioManager2* m = am();
    m->SetAudioSourceSFXMax(6);
    // Six clips of 1.8 s fill the pool, so the seventh call finds no free source and has to take
    // one over.
    for (int i = 0; i < 7; ++i) m->PlaySFX(i == 6 ? "gameOverEnd" : "cheeringppl", "", -1);
    ASSERT_EQ(m->audioSourcesSFX.size(), 6u);
    for (auto& s : m->audioSourcesSFX) EXPECT_TRUE(s->isPlaying());
    // The oldest was stopped and now plays only the seventh (1.1 s), the others 1.8 s.
    Step(90, 1.0f / 60.0f);
    // 1.5 s have passed, more than the 1.1 s of the seventh clip and less than the 1.8 s of the
    // others. Source 0 would still be playing if it had kept its first clip.
    EXPECT_FALSE(m->audioSourcesSFX[0]->isPlaying());
    EXPECT_TRUE(m->audioSourcesSFX[1]->isPlaying());
}

TEST_F(AudioManagerTest, FreeSourcesAreReusedAndGivenVolumesStay) {
    AudioManager2* m = am();
    m->PlaySFX("clickText", "", 0.9f);
    EXPECT_FLOAT_EQ(m->audioSourcesSFX[0]->volume(), 0.9f);
    Step(30);
    // The short clip has ended, so its source is used again and the pool stays at one. The volume
    // has to be set anew on reuse, or the 0.9 given earlier would stick to this effect.
    m->PlaySFX("clickText", "", -1);
    EXPECT_EQ(m->audioSourcesSFX.size(), 1u);
    EXPECT_FLOAT_EQ(m->audioSourcesSFX[0]->volume(), 0.5f);
}

// ---- loop flag and ranges ----

TEST_F(AudioManagerTest, LoopFlag) {
    EXPECT_TRUE(am()->bgmISLOOP());
    am()->PlayBGMusic(Clip("Audio/menuMusic"), false);
    EXPECT_TRUE(music()->loop());
    am()->SetBGMLoop(false);
    // The fallback of -1 makes a missing key fail here, so the check proves that 0 was really
    // written.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(AudioPrefKeys::BgmLoopKey, -1.f), 0.0f);
    EXPECT_FALSE(am()->bgmISLOOP());
    EXPECT_FALSE(music()->loop());
    PlayerPrefs::SetFloat(AudioPrefKeys::BgmLoopKey, 0.5f);
    EXPECT_FALSE(am()->bgmISLOOP()) << "only exactly 1.0 reads as looping";
}

TEST_F(AudioManagerTest, LoopRangeRefusals) {
    struct C { float start, end; const char* error; };
    // Equal times are refused like reversed ones. The third range passes the order check, as 5 is
    // above -1, and is refused for its negative start.
    for (C c : {C{0, 0, "Loop end time must be bigger than loop start time"},
                C{5, 2, "Loop end time must be bigger than loop start time"},
                C{-1, 5, "Loop time must be bigger than 0"}}) {
        h().log.clear();
        am()->SetBGMLoop(true, c.start, c.end);
        EXPECT_TRUE(h().log.contains(c.error)) << c.start << " " << c.end;
        EXPECT_FALSE(am()->loopRoutine.running());
    }
}

TEST_F(AudioManagerTest, LoopRangeBeyondTheClipIsLoggedAndStillStarts) {
    am()->PlayBGMusic(Clip("Audio/menuMusic"), false);   // 8 s
    h().log.clear();
    // The start at 2 s lies inside the 8 s clip, so the jump is still possible; the end at 20 s is
    // only reported.
    am()->SetBGMLoop(true, 2, 20);
    EXPECT_TRUE(h().log.contains("Loop time is beyond the length of the music clip"));
    EXPECT_TRUE(am()->loopRoutine.running());
    EXPECT_NEAR(music()->time(), 2.f, 1e-3f);
}

TEST_F(AudioManagerTest, LoopRangeOnStoppedMusicEndsAtOnce) {
    am()->PlayBGMusic(Clip("Audio/menuMusic"), false);
    Step(30);
    am()->StopBGM();
    am()->SetBGMLoop(true, 2, 5);
    // There is no step between the call and this check: the routine must finish within the call,
    // without moving the position to 2 s or leaving a scheduled end behind.
    EXPECT_FALSE(am()->loopRoutine.running());
    EXPECT_FLOAT_EQ(music()->time(), 0.f);
    EXPECT_NE(music()->clip(), nullptr);
    EXPECT_FALSE(music()->scheduledEndTime().has_value());
}

TEST_F(AudioManagerTest, LoopRangeJumpsBack) {
    am()->PlayBGMusic(Clip("Audio/menuMusic"), false);
    am()->SetBGMLoop(true, 2, 3);
    EXPECT_NEAR(music()->time(), 2.f, 1e-3f);
    std::vector<float> times;
    // 150 frames of 0.02 s are 3 s, so the range of 1 s is played about three times.
    for (int i = 0; i < 150; ++i) {
        Step(1, 1.0f / 50.0f);
        times.push_back(music()->time());
    }
    EXPECT_TRUE(music()->isPlaying());
    for (float t : times) {
        EXPECT_GE(t, 2.f - 1e-3f);
        // The jump happens on a frame, so the position may run past 3 s by a frame of 0.02 s.
        EXPECT_LE(t, 3.05f);
    }
    EXPECT_TRUE(am()->loopRoutine.running());
    // A repeating range jumps back frame by frame; a scheduled end would stop the source after the
    // first pass.
    EXPECT_FALSE(music()->scheduledEndTime().has_value());
}

TEST_F(AudioManagerTest, LoopRangePlayedOnceEndsOnTheAudioClock) {
    am()->PlayBGMusic(Clip("Audio/menuMusic"), false);
    Step(10);
    // Read directly before the call, with no step between, so the end can be compared to within a
    // millisecond.
    const double clock = AudioSystem::Instance()->time();
    am()->SetBGMLoop(false, 4, 5);
    // A scheduled end is a time of the audio clock, not a position in the clip.
    ASSERT_TRUE(music()->scheduledEndTime().has_value());
    // The range from 4 to 5 lasts 1 s, so the end is the current clock plus 1.0. The clip position
    // 5 would be wrong here.
    EXPECT_NEAR(*music()->scheduledEndTime(), clock + 1.0, 1e-3);
    // 75 frames are 1.25 s, enough to pass the scheduled end.
    Step(75, 1.0f / 60.0f);
    EXPECT_FALSE(music()->isPlaying());
    EXPECT_EQ(music()->clip(), nullptr) << "the range played once, then the music ends";
    EXPECT_FALSE(am()->bgmISLOOP());
}

TEST_F(AudioManagerTest, LoopRangeLeavesANewTrackAlone) {
    am()->PlayBGMusic(Clip("Audio/menuMusic"), false);
    am()->SetBGMLoop(true, 0, 1);
    am()->PlayBGMusic(Clip("Audio/cheeringppl"), false);
    // 70 frames are about 1.17 s: past the old range's end at 1 s, and before the new clip ends at
    // 1.8 s. A range still at work would have sent the position back to 0.
    Step(70, 1.0f / 60.0f);
    ASSERT_NE(music()->clip(), nullptr);
    EXPECT_EQ(music()->clip()->name(), "cheeringppl");
    EXPECT_GT(music()->time(), 1.0f) << "no jump back into the new track";
}

}  // namespace
}  // namespace nf
