// The settings store and panel: fresh-install values, the buttons' bounds and steps, what
// the sound, music and vibration switches do, the derived display flags, a restart, and a
// setting stored with the wrong type.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/store/prefs.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/widgets.hpp"
#include "music/audio_manager.hpp"
#include "shell/setting_controller.hpp"
#include "shell/widget_animations.hpp"
#include "shell/widgets.hpp"
#include "shell_widget_fixture.hpp"

namespace {

using nf::SettingController;
using nf::SettingStore;

// Presses the settings panel's handlers and reads the result back through SettingStore, the audio
// manager, the recorded haptics and the label texts. Panel puts a SettingController on a new
// object, and a step of the harness then gives it the first frame in which it fills the texts and
// check boxes assigned by then. The values live in PlayerPrefs, which starts empty for each test
// and outlives Restart, so a test can tell a stored choice from a default.
class SettingsTest : public nf::test::ShellWidgetTest {
protected:
    SettingController* Panel() {
        nf::SceneObject* obj = nf::SceneObject::Create("Settings");
        return obj->AddComponent<SettingController>();
    }
};

TEST_F(SettingsTest, FreshInstallReadsEveryFlagOnAndTheDefaults) {
    EXPECT_TRUE(SettingStore::isSfxOn());
    EXPECT_TRUE(SettingStore::isBgMusicOn());
    EXPECT_TRUE(SettingStore::isVibration());
    EXPECT_TRUE(SettingStore::isDisplayOpNote());
    EXPECT_TRUE(SettingStore::IsShowRating());
    EXPECT_TRUE(SettingStore::IsShowCombo());
    EXPECT_TRUE(SettingStore::IsShowNoteSplash());
    EXPECT_TRUE(SettingStore::isFlashLightEnable());
    EXPECT_TRUE(SettingStore::IsShowFPS());
    EXPECT_TRUE(SettingStore::IsShowSongLength());
    EXPECT_TRUE(SettingStore::IsShowHUD());
    EXPECT_TRUE(SettingStore::IsGunSFXOn());
    EXPECT_FLOAT_EQ(SettingStore::timeNoteDelay(), 0.0f);
    EXPECT_EQ(SettingController::DelayText(SettingStore::timeNoteDelay()), "0ms");
    EXPECT_FLOAT_EQ(SettingStore::PlayerSensitivity(), 2.7f);
    EXPECT_EQ(SettingStore::CurrentNoteDirection(), 0);
    // Reading writes nothing.
    EXPECT_FALSE(nf::PlayerPrefs::HasKey("player_sensitivity"));
    EXPECT_FALSE(nf::PlayerPrefs::HasKey("isSfxOn"));
}

TEST_F(SettingsTest, SensitivityStaysOnOneDecimalInsideItsBounds) {
    struct Case {
        // Written straight to the store and not reached by pressing, so values off the one-decimal
        // grid such as 9.95 can be tried.
        float start;
        bool add;
        float expected;
        const char* label;
    };
    // A press moves the value by 0.1 and the result is held between 0.5 and 10. So 2.7 becomes
    // 2.8, 9.95 would be 10.05 and stops at 10, and 0.55 would be 0.45 and stops at 0.5. A whole
    // number loses its decimal in the label.
    const Case cases[] = {
        {10.0f, true, 10.0f, "10"}, {0.5f, false, 0.5f, "0.5"}, {2.7f, true, 2.8f, "2.8"},
        {2.7f, false, 2.6f, "2.6"}, {9.95f, true, 10.0f, "10"}, {0.55f, false, 0.5f, "0.5"},
    };
    SettingController* panel = Panel();
    nf::SceneObject* label = nf::SceneObject::Create("Label");
    panel->txtPadLeapsPlayerSensitivity = label->AddComponent<nf::Text>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        SettingStore::setPlayerSensitivity(c.start);
        if (c.add)
            panel->OnAddPadLeapsePlayerSensitivity();
        else
            panel->OnMinusPadLeapsPlayerSensitivity();
        EXPECT_FLOAT_EQ(SettingStore::PlayerSensitivity(), c.expected);
        // No step has run since the press, so the handler itself has to refresh the label.
        EXPECT_EQ(panel->txtPadLeapsPlayerSensitivity->text, c.label);
    }
}

TEST_F(SettingsTest, NoteDelayStepsByFiftyWithoutBounds) {
    SettingController* panel = Panel();
    panel->txtDelayTime = nf::SceneObject::Create("Delay")->AddComponent<nf::Text>();
    h->Step(1);
    EXPECT_EQ(panel->txtDelayTime->text, "0ms");
    // 21 presses of 50 make -1050, and one press the other way gives -1000. The label keeps to
    // milliseconds however large the value gets.
    for (int i = 0; i < 21; ++i) panel->OnMinusDelayTime();
    EXPECT_FLOAT_EQ(SettingStore::timeNoteDelay(), -1050.0f);
    EXPECT_EQ(panel->txtDelayTime->text, "-1050ms");
    panel->OnAddDelayTime();
    EXPECT_EQ(panel->txtDelayTime->text, "-1000ms");
}

TEST_F(SettingsTest, HudSwitchHidesTheFourDisplaysWithoutTouchingTheirFlags) {
    SettingController* panel = Panel();
    panel->OnShowHUDClick();
    // IsShowCombo is the player's own choice, while IsShowComboStatus also takes the HUD switch
    // into account. That is why the second press brings the display back without the choice having
    // been saved anywhere.
    EXPECT_TRUE(SettingStore::IsShowCombo());
    EXPECT_FALSE(SettingStore::IsShowComboStatus());
    EXPECT_FALSE(SettingStore::IsShowRatingStatus());
    EXPECT_FALSE(SettingStore::IsShowFPSStatus());
    EXPECT_FALSE(SettingStore::IsShowSongLengthStatus());
    panel->OnShowHUDClick();
    EXPECT_TRUE(SettingStore::IsShowComboStatus());
}

TEST_F(SettingsTest, SoundAndMusicSwitchesSetTheVolumes) {
    nf::AudioManager2* audio = nf::AudioManager2::Instance();
    ASSERT_NE(audio, nullptr);
    SettingController* panel = Panel();
    panel->OnSfxClick();
    EXPECT_FLOAT_EQ(audio->sfxVolume(), 0.0f);
    EXPECT_FALSE(SettingStore::isSfxOn());
    panel->OnSfxClick();
    // Back on means 0.5 for effects here and 0.3 for music below; the two channels do not share
    // one level.
    EXPECT_FLOAT_EQ(audio->sfxVolume(), 0.5f);
    panel->OnBgMusicClick();
    EXPECT_FLOAT_EQ(audio->musicVolume(), 0.0f);
    panel->OnBgMusicClick();
    EXPECT_FLOAT_EQ(audio->musicVolume(), 0.3f);
}

TEST_F(SettingsTest, VibrationOffSilencesButtonHaptics) {
    nf::SceneObject* obj = nf::SceneObject::Create("Button");
    nf::Button* button = obj->AddComponent<nf::Button>();
    obj->AddComponent<nf::ButtonController>();
    // Gives the button and its ButtonController a frame before the first press.
    h->Step(1);
    button->onClick.Invoke();
    EXPECT_EQ(fakes.haptics->played.size(), 1u);
    Panel()->OnVibrationClick();
    EXPECT_FALSE(nf::platform::Services::HapticsEnabled());
    button->onClick.Invoke();
    // Still the one haptic from before the switch, so the second press played nothing.
    EXPECT_EQ(fakes.haptics->played.size(), 1u);
    // Sets the haptics again from the stored flag. Had the press changed only the running state,
    // this call would turn them back on.
    SettingController::ApplySetting();   // the home screen's first frame, after a restart
    EXPECT_FALSE(nf::platform::Services::HapticsEnabled());
}

TEST_F(SettingsTest, NoteDirectionTogglesAndEverySettingSurvivesARestart) {
    SettingController* panel = Panel();
    panel->OnNoteDirectionClick();
    EXPECT_EQ(SettingStore::CurrentNoteDirection(), 1);
    panel->OnNoteDirectionClick();
    EXPECT_EQ(SettingStore::CurrentNoteDirection(), 0);
    // A third press leaves the direction at 1, which differs from the default of 0. Without it the
    // check after the restart would also pass for a value that was never saved.
    panel->OnNoteDirectionClick();
    panel->OnSfxClick();
    panel->OnShowFlashLightClick();
    panel->OnAddDelayTime();
    panel->OnAddPadLeapsePlayerSensitivity();
    // The harness goes before Restart closes the preferences under it. Restart does not build a
    // new one, so from here on h is null and only the store may be used.
    h.reset();
    Restart();
    EXPECT_EQ(SettingStore::CurrentNoteDirection(), 1);
    EXPECT_FALSE(SettingStore::isSfxOn());
    EXPECT_FALSE(SettingStore::isFlashLightEnable());
    EXPECT_FLOAT_EQ(SettingStore::timeNoteDelay(), 50.0f);
    EXPECT_FLOAT_EQ(SettingStore::PlayerSensitivity(), 2.8f);
}

TEST_F(SettingsTest, ASettingOfTheWrongTypeLogsItsKeyAndKeepsTheStoredValue) {
    nf::PlayerPrefs::SetString("timeNoteDelay", "fast");
    // A zero float would read as off if it were converted. Expecting the flag to be on therefore
    // shows that the default is used and not the stored number.
    nf::PlayerPrefs::SetFloat("isSfxOn", 0.0f);
    EXPECT_FLOAT_EQ(SettingStore::timeNoteDelay(), 0.0f);
    EXPECT_TRUE(SettingStore::isSfxOn());
    EXPECT_TRUE(h->log.contains("Setting \"timeNoteDelay\" is stored with another type; using its default"));
    EXPECT_TRUE(h->log.contains("Setting \"isSfxOn\" is stored with another type; using its default"));
    // The fallback is only for reading: the value of the wrong type is left in the store as it
    // was.
    EXPECT_EQ(nf::PlayerPrefs::GetString("timeNoteDelay", ""), "fast");
    // A stored value equal to a probe is still read as a value.
    nf::PlayerPrefs::SetInt("currentNoteDirection", 0);
    EXPECT_EQ(SettingStore::CurrentNoteDirection(), 0);
}

TEST_F(SettingsTest, PanelFillsItsCheckBoxesOnItsFirstFrame) {
    // Set before the panel exists, so the box can show it only if the first frame reads the store.
    SettingStore::setIsShowCombo(false);
    SettingController* panel = Panel();
    // Builds a check box with an On and an Off child of two sprites each, so a test can tell which
    // child is active and which sprite it has reached.
    auto box = [](const char* name) {
        nf::SceneObject* o = nf::SceneObject::Create(name);
        auto* b = o->AddComponent<nf::CheckBoxAnimation>();
        auto* on = nf::SceneObject::Create("On", o)->AddComponent<nf::ImageAnimate>();
        auto* off = nf::SceneObject::Create("Off", o)->AddComponent<nf::ImageAnimate>();
        on->spriteList = {"on0", "on1"};
        off->spriteList = {"off0", "off1"};
        b->enable = on;
        b->disable = off;
        return b;
    };
    panel->settingShowCombo = box("Combo");
    panel->settingSFX = box("Sfx");
    // The two label texts are left unassigned here, so the panel's first frame has to manage
    // without them.
    h->Step(1);
    EXPECT_FALSE(panel->settingShowCombo->isEnable);
    EXPECT_FALSE(panel->settingShowCombo->enable->gameObject()->activeSelf());
    EXPECT_TRUE(panel->settingShowCombo->disable->gameObject()->activeSelf());
    // After a single step the Off image is already at the last of its sprites, so opening the
    // panel does not begin at "off0".
    EXPECT_EQ(panel->settingShowCombo->disable->shownSprite, "off1");
    EXPECT_TRUE(panel->settingSFX->isEnable);
}

}  // namespace
