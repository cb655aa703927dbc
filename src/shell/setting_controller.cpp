/*
 * Loads the stored settings into the panel's check boxes and labels when the panel starts, then
 * turns each button press into a write to the store. Sound and music presses are also passed to
 * the audio manager, and a vibration press to the haptics switch, so those three are applied at
 * once. The delay and sensitivity handlers store the new value first and then rewrite the labels
 * from the store.
 */
#include "shell/setting_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/text/text_format.hpp"
#include "engine/ui/graphic.hpp"
#include "music/audio_manager.hpp"
#include "platform/services.hpp"
#include "shell/widgets.hpp"

namespace nf {
namespace {

// Removes the drift of repeated 0.1 steps: 0.6f + 0.1f gives about 0.70000005, which becomes
// 7.0000005, then 7, then 0.7.
float OneDecimal(float v) { return static_cast<float>(text::RoundHalfEven(static_cast<double>(v) * 10.0) / 10.0); }

// An unset handle is skipped, so a panel may leave out some of the boxes.
void InitBox(const Handle<CheckBoxAnimation>& box, bool value) {
    if (box) box->Init(value);
}

}  // namespace

void SettingController::VisitFields(FieldVisitor& v, SettingController& self) {
    v.field("txtDelayTime", self.txtDelayTime);
    v.field("settingSFX", self.settingSFX);
    v.field("settingMusic", self.settingMusic);
    v.field("settingVibration", self.settingVibration);
    v.field("settingOpponentNote", self.settingOpponentNote);
    v.field("settingShowRating", self.settingShowRating);
    v.field("settingShowCombo", self.settingShowCombo);
    v.field("settingShowNoteSplash", self.settingShowNoteSplash);
    v.field("settingShowFlashLight", self.settingShowFlashLight);
    v.field("settingShowFPS", self.settingShowFPS);
    v.field("settingShowSongLength", self.settingShowSongLength);
    v.field("settingShowHUD", self.settingShowHUD);
    v.field("settingGunSFX", self.settingGunSFX);
    v.field("txtPadLeapsPlayerSensitivity", self.txtPadLeapsPlayerSensitivity);
}

void SettingController::ApplySetting() { platform::Services::SetHapticsEnabled(isVibration()); }

std::string SettingController::DelayText(float ms) { return text::ToText(ms) + "ms"; }

// The cap comes before the rounding: 1.0 gives 1.1, while 9.95 and 10 both give 10.
float SettingController::SensitivityAfterAdd(float current) {
    return OneDecimal(std::min(current + kSensitivityStep, kSensitivityMax));
}

// The floor works the same way: 0.6 gives 0.5, and 0.5 stays 0.5.
float SettingController::SensitivityAfterMinus(float current) {
    return OneDecimal(std::max(current - kSensitivityStep, kSensitivityMin));
}

void SettingController::Start() {
    InitBox(settingSFX, isSfxOn());
    InitBox(settingMusic, isBgMusicOn());
    InitBox(settingVibration, isVibration());
    InitBox(settingOpponentNote, isDisplayOpNote());
    InitBox(settingShowRating, IsShowRating());
    InitBox(settingShowCombo, IsShowCombo());
    InitBox(settingShowNoteSplash, IsShowNoteSplash());
    InitBox(settingShowFlashLight, isFlashLightEnable());
    InitBox(settingShowFPS, IsShowFPS());
    InitBox(settingShowSongLength, IsShowSongLength());
    InitBox(settingShowHUD, IsShowHUD());
    InitBox(settingGunSFX, IsGunSFXOn());
    WriteLabels();
}

void SettingController::WriteLabels() {
    if (txtDelayTime) txtDelayTime->SetText(DelayText(timeNoteDelay()));
    if (txtPadLeapsPlayerSensitivity) txtPadLeapsPlayerSensitivity->SetText(text::ToText(PlayerSensitivity()));
}

// The setting is stored even when there is no audio manager to tell.
void SettingController::OnSfxClick() {
    setIsSfxOn(!isSfxOn());
    if (AudioManager2* audio = AudioManager2::Instance()) audio->EffectOn(isSfxOn());
}

void SettingController::OnBgMusicClick() {
    setIsBgMusicOn(!isBgMusicOn());
    if (AudioManager2* audio = AudioManager2::Instance()) audio->MusicOn(isBgMusicOn());
}

void SettingController::OnVibrationClick() {
    setIsVibration(!isVibration());
    ApplySetting();
}

void SettingController::OnAddDelayTime() {
    setTimeNoteDelay(timeNoteDelay() + kDelayStepMs);
    WriteLabels();
}

// No lower limit is applied here, so one press at 0 stores -50 and the label reads "-50ms".
void SettingController::OnMinusDelayTime() {
    setTimeNoteDelay(timeNoteDelay() - kDelayStepMs);
    WriteLabels();
}

void SettingController::OnAddPadLeapsePlayerSensitivity() {
    setPlayerSensitivity(SensitivityAfterAdd(PlayerSensitivity()));
    WriteLabels();
}

void SettingController::OnMinusPadLeapsPlayerSensitivity() {
    setPlayerSensitivity(SensitivityAfterMinus(PlayerSensitivity()));
    WriteLabels();
}

}  // namespace nf
