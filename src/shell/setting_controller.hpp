#pragma once
// The settings panel: the store's static properties (SettingStore) plus the panel's
// buttons. Each button is bound in the scene to one handler here and to its check box's
// Toggle(); the handlers only store (and, for sound, music and vibration, apply).
//
//   SettingController::ApplySetting();          // the home screen's first frame
//   SettingController::timeNoteDelay();         // any component, panel or not
#include <string>

#include "engine/core/engine.hpp"
#include "foundation/setting_store.hpp"

namespace nf {

class CheckBoxAnimation;
class Text;

class SettingController : public MonoBehaviour, public SettingStore {
public:
    static constexpr float kDelayStepMs = 50.0f;
    static constexpr float kSensitivityStep = 0.1f;
    static constexpr float kSensitivityMin = 0.5f;
    static constexpr float kSensitivityMax = 10.0f;

    Handle<Text> txtDelayTime;
    Handle<CheckBoxAnimation> settingSFX, settingMusic, settingVibration, settingOpponentNote, settingShowRating,
        settingShowCombo, settingShowNoteSplash, settingShowFlashLight, settingShowFPS, settingShowSongLength,
        settingShowHUD, settingGunSFX;
    Handle<Text> txtPadLeapsPlayerSensitivity;

    static void VisitFields(FieldVisitor& v, SettingController& self);

    // The haptics master switch follows the vibration setting.
    static void ApplySetting();

    // "{0}ms": 0ms, 50ms, -150ms.
    static std::string DelayText(float ms);
    // One decimal, halves to even: the value after one press of add / minus.
    static float SensitivityAfterAdd(float current);
    static float SensitivityAfterMinus(float current);

    void OnSfxClick();
    void OnBgMusicClick();
    void OnVibrationClick();
    void OnDisPlayOpNoteClick() { setIsDisplayOpNote(!isDisplayOpNote()); }
    void OnShowRatingClick() { setIsShowRating(!IsShowRating()); }
    void OnShowComboClick() { setIsShowCombo(!IsShowCombo()); }
    void OnShowNoteSplashClick() { setIsShowNoteSplash(!IsShowNoteSplash()); }
    void OnShowFlashLightClick() { setIsFlashLightEnable(!isFlashLightEnable()); }
    void OnShowFPSClick() { setIsShowFPS(!IsShowFPS()); }
    void OnShowSongLengthClick() { setIsShowSongLength(!IsShowSongLength()); }
    void OnShowHUDClick() { setIsShowHUD(!IsShowHUD()); }
    void OnGunSFXClick() { setIsGunSFXOn(!IsGunSFXOn()); }
    void OnNoteDirectionClick() { setCurrentNoteDirection(CurrentNoteDirection() == 1 ? 0 : 1); }
    void OnAddDelayTime();
    void OnMinusDelayTime();
    void OnAddPadLeapsePlayerSensitivity();
    void OnMinusPadLeapsPlayerSensitivity();

protected:
    void Start() override;

private:
    void WriteLabels();
};

}  // namespace nf
