// Sound components, the older mixer switch with its beat click, the settings switch, and
// the pitched instrument samples.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/resources.hpp"
#include "music/audio_manager.hpp"
#include "music/audio_test_support.hpp"
#include "music/piano_sound.hpp"
#include "music/sound_components.hpp"

namespace nf {
namespace {

using audiotest::AudioWorld;

// Adds each source's playing flag as 0 or 1 and skips null slots. It counts sources, not clips, so
// two overlapping plays of one effect give 2.
int PlayingEffects() {
    int n = 0;
    for (auto& s : AudioManager2::Instance()->audioSourcesSFX) n += s && s->isPlaying();
    return n;
}

class SoundComponentsTest : public AudioWorld {};

TEST_F(SoundComponentsTest, ListsPlayInOrderAndSkipEmptyEntries) {
    struct C { const char* type; const char* act; };
    for (C c : {C{"PlaySoundOnEnable", "load"}, C{"PlaySoundOnDisable", "hide"},
                C{"PlaySoundTrigger", "trigger"}}) {
        // Starts each case over, so effects still sounding from the previous component can't add
        // to this one's count.
        Restart();
        h().LoadSceneJson(nlohmann::json::parse(std::string(R"({"objects": [{"name": "Panel", "components": [
            {"type": ")") + c.type + R"(", "listAudioClip": ["Audio/confirmMenu", "", "Audio/clickText"]}]}]})"));
        // Cleared after the load, so the "Not found" count below covers just the hide or trigger
        // step. The PlaySoundOnEnable case has already played by now, which is why its branch
        // checks no log.
        h().log.clear();
        SceneObject* panel = SceneObject::Find("Panel");
        ASSERT_NE(panel, nullptr);
        if (std::string(c.act) == "hide") panel->SetActive(false);
        if (std::string(c.act) == "trigger") panel->GetComponent<PlaySoundTrigger>()->Trigger();
        if (std::string(c.act) == "load") {
            EXPECT_EQ(PlayingEffects(), 2) << c.type;   // played while the scene woke
        } else {
            EXPECT_EQ(PlayingEffects(), 2) << c.type;
            // The empty middle entry is looked up and logged once as missing, yet the list goes
            // on: the clip after it still brings the count to 2.
            EXPECT_EQ(h().log.count("Not found"), 1u) << c.type;
        }
    }
}

TEST_F(SoundComponentsTest, PlayOnEnablePlaysItsEffectEachTimeItIsShown) {
    h().LoadSceneJson(nlohmann::json::parse(R"({"objects": [
        {"name": "Star", "active": false, "components": [{"type": "PlayOnEnable", "soundFx": "confirmMenu"}]},
        {"name": "Quiet", "components": [{"type": "PlayOnEnable"}]}]})"));
    // Star is inactive and Quiet is active but names no effect, so loading the scene must start
    // nothing.
    EXPECT_EQ(PlayingEffects(), 0);
    SceneObject* star = h().Find("Star");
    ASSERT_NE(star, nullptr);
    star->SetActive(true);
    EXPECT_EQ(PlayingEffects(), 1);
    star->SetActive(false);
    star->SetActive(true);
    // No time passes between the two showings, so the first effect is still playing. A count of 2
    // means the second showing took another source instead of restarting the first.
    EXPECT_EQ(PlayingEffects(), 2);
}

TEST_F(SoundComponentsTest, BitSoundPlaysBlipThenThreeBlops) {
    SoundManager* sm = SoundManager::Instance();
    std::vector<std::string> played;
    // Nine calls cover two full rounds of four and the start of a third, so "blip" must come at
    // calls 1, 5 and 9.
    for (int i = 0; i < 9; ++i) {
        sm->BitSound();
        ASSERT_NE(sm->SFX->clip(), nullptr);
        played.push_back(sm->SFX->clip()->name());
    }
    EXPECT_EQ(played, (std::vector<std::string>{"blip", "blop", "blop", "blop", "blip", "blop", "blop", "blop",
                                                "blip"}));
}

TEST_F(SoundComponentsTest, MusicSwitchThroughTheMixer) {
    for (int stored : {1, 0, 7}) {
        Restart();
        // Must be written before the Step below, because the switch is read in Start and not when
        // the manager is created.
        PlayerPrefs::SetInt("Sound", stored);
        SoundManager* sm = SoundManager::Instance();
        Step();   // Start reads the stored switch
        // Only a stored 1 means on, at 0 dB; both 0 and 7 mute at -80 dB. The fallback of 1
        // matches neither level, so a parameter missing from the mixer fails the test.
        EXPECT_FLOAT_EQ(sm->mainMixer->GetFloat("Music Volume").value_or(1.f), stored == 1 ? 0.f : -80.f) << stored;
    }
}

TEST_F(SoundComponentsTest, SettingSwitch) {
    h().LoadSceneJson(nlohmann::json::parse(R"({"objects": [{"name": "Music", "components": [
        {"type": "Setting", "settingName": "isMusicSwitch", "on": "Music/On", "off": "Music/Off"}],
        "children": [{"name": "On"}, {"name": "Off"}]}]})"));
    EXPECT_TRUE(h().IsActive("Music/On")) << "no stored value: on";
    EXPECT_FALSE(h().IsActive("Music/Off"));
    Setting* s = h().Find("Music")->GetComponent<Setting>();
    // One call flips isOn, swaps the two child objects, stores the preference and moves the mixer
    // level. The checks after it cover all four, since they must agree.
    s->ChangeSetting();
    EXPECT_FALSE(s->isOn);
    EXPECT_FALSE(h().IsActive("Music/On"));
    EXPECT_TRUE(h().IsActive("Music/Off"));
    // The default of -1 is a value the switch doesn't store here, so a write that never happened
    // can't pass as "off".
    EXPECT_EQ(PlayerPrefs::GetInt("isMusicSwitch", -1), 0);
    EXPECT_FLOAT_EQ(SoundManager::Instance()->mainMixer->GetFloat("Music Volume").value_or(1.f), -80.f);
    s->ChangeSetting();
    EXPECT_EQ(PlayerPrefs::GetInt("isMusicSwitch", -1), 1);
    EXPECT_FLOAT_EQ(SoundManager::Instance()->mainMixer->GetFloat("Music Volume").value_or(1.f), 0.f);
}

// ---- instrument samples ----

class PianoTest : public AudioWorld {
protected:
    PianoSoundController* piano() { return PianoSoundController::Instance(); }
    // The source of the sound just started (the last one taken).
    AudioSource* Newest() {
        // Keeps the last playing source in the order the engine lists them, and stays null when
        // nothing plays. That is the newest sound as long as no earlier source is reused while a
        // later one still plays.
        AudioSource* newest = nullptr;
        for (AudioSource* s : piano()->gameObject()->GetComponentsInChildren<AudioSource>())
            if (s->isPlaying()) newest = s;
        return newest;
    }
    // Uses at(), so a lane without an instrument throws instead of reading past the end.
    AudioClipPtr Voice(int lane) { return piano()->customInstruments.at(size_t(lane)).shared(); }
};

// Pitch is 2 to the power (note - base) / 12. Lane 0 with note 60 is 12 semitones over 48, giving
// 2; lane 3 with note 42 is 12 under 54, giving 0.5; lane 2 with note 59 is 7 over 52, about
// 1.498.
TEST_F(PianoTest, PitchFollowsTheLanesBaseNote) {
    struct C { int lane; int note; float pitch; };
    // Base notes before any SetInstOffsets: 48, 50, 52, 54.
    for (C c : {C{0, 48, 1.f}, C{0, 60, 2.f}, C{1, 50, 1.f}, C{1, 62, 2.f}, C{3, 54, 1.f}, C{3, 42, 0.5f},
                C{2, 59, std::pow(2.f, 7.f / 12.f)}}) {
        piano()->PlaySound(c.note, 1.f, 0.8f, Voice(c.lane), c.lane);
        AudioSource* s = Newest();
        ASSERT_NE(s, nullptr);
        EXPECT_NEAR(s->pitch(), c.pitch, 1e-5f) << c.lane << " " << c.note;
        EXPECT_FLOAT_EQ(s->volume(), 0.8f);
        EXPECT_EQ(s->clip(), Voice(c.lane));
        EXPECT_EQ(s->outputAudioMixerGroup().name(), "Piano");
    }
}

TEST_F(PianoTest, SetInstOffsetsTakesFourOrTheDefaults) {
    struct C { std::vector<int> given, result; };
    // Only a list of exactly four is taken as given. Three, five or no entries are replaced as a
    // whole by 60, 62, 64, 66, not padded or cut.
    for (const C& c : {C{{60, 61, 62}, {60, 62, 64, 66}}, C{{40, 41, 42, 43}, {40, 41, 42, 43}},
                       C{{}, {60, 62, 64, 66}}, C{{1, 2, 3, 4, 5}, {60, 62, 64, 66}}}) {
        piano()->SetInstOffsets(c.given);
        EXPECT_EQ(piano()->InstOffsets, c.result);
    }
    // The five-entry case ran last, so lane 0 now has base 60 and note 60 plays at pitch 1. With
    // the starting base of 48 it would be 2, so this shows that playback uses the new offsets.
    piano()->PlaySound(60, 1.f, 1.f, Voice(0), 0);
    EXPECT_NEAR(Newest()->pitch(), 1.f, 1e-6f);
}

TEST_F(PianoTest, PianoPathOutsideTheKeysUsesTheFallbackSample) {
    struct C { int note; bool warn; };
    // The keys run from 21 to 108 inclusive; the cases sit on both edges and one step outside
    // them.
    for (C c : {C{20, true}, C{109, true}, C{21, false}, C{108, false}}) {
        h().log.clear();
        // Unlike PlaySound, this call takes no clip: it picks the sample from the note, and the
        // volume comes last.
        piano()->playSound(c.note, 1.f, 0, 0.7f);
        AudioSource* s = Newest();
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->clip(), nullptr);
        EXPECT_EQ(h().log.contains("PLAY UNWANT NOTE ID " + std::to_string(c.note)), c.warn);
        if (c.warn) {
            EXPECT_EQ(s->clip()->name(), "Instrument1");
            // For note 109 the exponent is 4 / 12, a pitch of about 1.26; for note 20 it is -85 /
            // 12, about 0.007. Neither reaches the cap of 16.
            EXPECT_NEAR(s->pitch(), std::min(16.f, std::pow(2.f, float(c.note - 45 - 60) / 12.f)), 1e-5f);
        } else {
            char name[16];
            std::snprintf(name, sizeof name, "piano_%03d", c.note);
            // Inside the keys every note has its own recording, numbered with three digits (21
            // gives piano_021), so the pitch stays at 1.
            EXPECT_EQ(s->clip()->name(), name);
            EXPECT_FLOAT_EQ(s->pitch(), 1.f);
        }
        EXPECT_FLOAT_EQ(s->volume(), 0.7f);
        EXPECT_FLOAT_EQ(piano()->volume, 0.7f);
    }
}

TEST_F(PianoTest, ASoundFadesAfterItsLengthAndReturnsToThePool) {
    piano()->PlaySound(48, 0.f, 1.f, Voice(0), 0);   // length 0: the fade starts at once
    AudioSource* s = Newest();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(piano()->freeCount(), 0);
    // Nine frames are 0.15 s, half of the 0.3 s fade. The wide bounds leave the exact fade curve
    // open.
    Step(9, 1.f / 60.f);
    EXPECT_LT(s->volume(), 0.7f) << "half way through the fade";
    EXPECT_GT(s->volume(), 0.05f);
    // Now 21 frames, or 0.35 s, have passed, just beyond the fade, so the source must be back in
    // the pool.
    Step(12, 1.f / 60.f);
    EXPECT_EQ(piano()->freeCount(), 1) << "free again 0.3 s later";

    piano()->PlaySound(48, 0.5f, 1.f, Voice(0), 0);
    // 24 frames are 0.4 s, still short of the 0.5 s length, so no fade may have begun.
    Step(24, 1.f / 60.f);
    EXPECT_FLOAT_EQ(Newest()->volume(), 1.f) << "full volume for its length";
}

TEST_F(PianoTest, PoolGrowsToTheMostSoundsAtOnce) {
    for (int i = 0; i < 3; ++i) piano()->PlaySound(48 + i, 0.2f, 1.f, Voice(0), 0);
    EXPECT_EQ(piano()->pooledCount(), 3);
    // 40 frames are about 0.67 s, more than the 0.2 s length plus the 0.3 s fade, so all three
    // sources are free again.
    Step(40, 1.f / 60.f);
    EXPECT_EQ(piano()->freeCount(), 3);
    for (int i = 0; i < 2; ++i) piano()->playSound(60 + i, 0.2f, 0, 1.f);
    // playSound draws on the same pool as PlaySound: two of the three free sources are reused and
    // none is added. pooledCount includes sources in use.
    EXPECT_EQ(piano()->pooledCount(), 3);
    EXPECT_EQ(piano()->freeCount(), 1);
}

TEST_F(PianoTest, OffsetSliderAndLaneGuard) {
    EXPECT_EQ(piano()->offsetText, "Offset: 60");
    // The slider value is cut toward zero: 61.9 gives 61, and -2.5 gives -2 where rounding down
    // would give -3.
    piano()->UpdateOffsetInst(61.9f);
    EXPECT_EQ(piano()->offset, 61);
    EXPECT_EQ(piano()->offsetText, "Offset: 61");
    piano()->UpdateOffsetInst(-2.5f);
    EXPECT_EQ(piano()->offset, -2);
    EXPECT_TRUE(piano()->checkInit());
    h().log.clear();
    piano()->PlaySound(60, 1.f, 1.f, Voice(0), 4);
    EXPECT_TRUE(h().log.contains("no base note for lane 4"));
    // The lane is refused before a source is taken, so the pool stays empty.
    EXPECT_EQ(piano()->pooledCount(), 0);
}

}  // namespace
}  // namespace nf
