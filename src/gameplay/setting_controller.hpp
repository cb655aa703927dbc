#pragma once
// The player's play settings the round reads. The settings screen writes them (and keeps
// them in preferences) when it comes; these are the defaults.
#include "engine/core/process_state.hpp"

namespace nf {

struct SettingController {
    static inline bool IsShowNoteSplash = true;
    static inline bool isDisplayOpNote = true;
    static inline int timeNoteDelay = 0;  // milliseconds added to every note time
    static inline bool isFlashLightEnable = true;  // flashing stage effects
    static inline bool isVibration = true;         // haptic feedback
};

NF_REGISTER_RESET("gameplay.settings", [] {
    SettingController::IsShowNoteSplash = true;
    SettingController::isDisplayOpNote = true;
    SettingController::timeNoteDelay = 0;
    SettingController::isFlashLightEnable = true;
    SettingController::isVibration = true;
});

}  // namespace nf
