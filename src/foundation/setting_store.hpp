#pragma once
// The player's settings, kept in the preferences store. Every setting is a static property,
// so the round, the heads-up display and the screens read it without a settings panel being
// present (the shell's SettingController panel derives from this store and adds the buttons).
//
// - A flag is stored as an int (1 on, 0 off) and reads as on when the stored int is > 0; a
//   missing key reads as its default, so every flag is on after a fresh install.
// - A key stored with another type (a damaged or hand-edited store) reads as its default and
//   logs one line naming the key; the stored value is left as it is.
#include <string>

namespace nf {

class SettingStore {
public:
    struct Keys {
        static constexpr const char* SFX = "isSfxOn";
        static constexpr const char* BG_MUSIC = "isBgMusicOn";
        static constexpr const char* VIBRATION = "isVibration";
        static constexpr const char* DISPLAY_OP_NOTE = "isDisplayOpNote";
        static constexpr const char* SHOW_RATING = "is_show_rating";
        static constexpr const char* SHOW_COMBO = "is_show_combo";
        static constexpr const char* SHOW_NOTE_SPLASH = "is_show_note_splash";
        static constexpr const char* FLASH_LIGHT = "IsFlashLightEnable";
        static constexpr const char* SHOW_FPS = "is_show_fps";
        static constexpr const char* SHOW_SONG_LENGTH = "is_show_song_length";
        static constexpr const char* SHOW_HUD = "is_show_hud";
        static constexpr const char* GUN_SFX = "isGunSFXOn";
        static constexpr const char* NOTE_DELAY = "timeNoteDelay";
        static constexpr const char* PLAYER_SENSITIVITY = "player_sensitivity";
        static constexpr const char* NOTE_DIRECTION = "currentNoteDirection";
    };

    static bool isSfxOn() { return Flag(Keys::SFX); }
    static void setIsSfxOn(bool v) { SetFlag(Keys::SFX, v); }
    static bool isBgMusicOn() { return Flag(Keys::BG_MUSIC); }
    static void setIsBgMusicOn(bool v) { SetFlag(Keys::BG_MUSIC, v); }
    static bool isVibration() { return Flag(Keys::VIBRATION); }
    static void setIsVibration(bool v) { SetFlag(Keys::VIBRATION, v); }
    static bool isDisplayOpNote() { return Flag(Keys::DISPLAY_OP_NOTE); }
    static void setIsDisplayOpNote(bool v) { SetFlag(Keys::DISPLAY_OP_NOTE, v); }
    static bool IsShowRating() { return Flag(Keys::SHOW_RATING); }
    static void setIsShowRating(bool v) { SetFlag(Keys::SHOW_RATING, v); }
    static bool IsShowCombo() { return Flag(Keys::SHOW_COMBO); }
    static void setIsShowCombo(bool v) { SetFlag(Keys::SHOW_COMBO, v); }
    static bool IsShowNoteSplash() { return Flag(Keys::SHOW_NOTE_SPLASH); }
    static void setIsShowNoteSplash(bool v) { SetFlag(Keys::SHOW_NOTE_SPLASH, v); }
    static bool isFlashLightEnable() { return Flag(Keys::FLASH_LIGHT); }
    static void setIsFlashLightEnable(bool v);   // saved to disk at once
    static bool IsShowFPS() { return Flag(Keys::SHOW_FPS); }
    static void setIsShowFPS(bool v) { SetFlag(Keys::SHOW_FPS, v); }
    static bool IsShowSongLength() { return Flag(Keys::SHOW_SONG_LENGTH); }
    static void setIsShowSongLength(bool v) { SetFlag(Keys::SHOW_SONG_LENGTH, v); }
    static bool IsShowHUD() { return Flag(Keys::SHOW_HUD); }
    static void setIsShowHUD(bool v) { SetFlag(Keys::SHOW_HUD, v); }
    static bool IsGunSFXOn() { return Flag(Keys::GUN_SFX); }
    static void setIsGunSFXOn(bool v) { SetFlag(Keys::GUN_SFX, v); }

    // Milliseconds added to every note time (and to a tap's measured timing); no bounds.
    static float timeNoteDelay();
    static void setTimeNoteDelay(float ms);
    static float PlayerSensitivity();
    static void setPlayerSensitivity(float v);   // saved to disk at once
    static int CurrentNoteDirection();
    static void setCurrentNoteDirection(int v);  // saved to disk at once

    // Each true only when its own flag and the heads-up display are on.
    static bool IsShowRatingStatus() { return IsShowRating() && IsShowHUD(); }
    static bool IsShowComboStatus() { return IsShowCombo() && IsShowHUD(); }
    static bool IsShowFPSStatus() { return IsShowFPS() && IsShowHUD(); }
    static bool IsShowSongLengthStatus() { return IsShowSongLength() && IsShowHUD(); }

    static constexpr float kDefaultSensitivity = 2.7f;
    static constexpr int kDefaultNoteDirection = 0;

private:
    static bool Flag(const char* key);
    static void SetFlag(const char* key, bool on);
};

}  // namespace nf
