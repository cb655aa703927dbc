#pragma once
// The player's play settings the round reads. The settings screen writes them (and keeps
// them in preferences) when it comes; these are the defaults.
namespace nf {

struct SettingController {
    static inline bool IsShowNoteSplash = true;
    static inline bool isDisplayOpNote = true;
    static inline int timeNoteDelay = 0;  // milliseconds added to every note time
    static inline bool isFlashLightEnable = true;  // flashing stage effects
    static inline bool isVibration = true;         // haptic feedback
};

}  // namespace nf
