#pragma once
// The player's profile counters and choices over nf::PlayerPrefs, with two run-only flags.
#include <string>
#include <string_view>

namespace nf {

class PlayerProfilePrefs {
public:
    // Run-only flags (never stored).
    static inline bool isFreeRevivalUsed = false;  // the revive screen offered its free revival
    static inline bool& freeRevivalOffered = isFreeRevivalUsed;
    static inline bool& isFreeRevivalOffered = isFreeRevivalUsed;
    static inline bool isFirstHomeVisit = true;    // the home screen has not counted this start yet

    static inline const std::string PLAYER_EXP_KEY = "player_exp";

    // The selected gun, read from the store on first use; the gun selector keeps it in
    // step with SetCurrentGunId.
    static std::string& currentGunId();

    static int GetGamePlayCount();
    static void SetGamePlayCount(int count);  // saves
    static void IncrementGamePlayCount();
    static int GetSongPlayCount();
    static void SetSongPlayCount(int count);  // saves
    static void IncrementSongPlayCount();
    static int GetPlayerExp();
    static bool IsCharacterUnlocked(std::string_view characterId);
    static void SetCharacterUnlocked(std::string_view characterId, int value);  // saves
    static std::string GetCurrentGunId();
    static void SetCurrentGunId(std::string_view gunId);  // committed, not flushed

    // The home screen's start step: counts the first visit of the run only. Returns true
    // when this visit counted.
    static bool CountHomeVisit();

    // Tests: forget the run-only state (flags and the cached gun id).
    static void ResetRunState();
};

}  // namespace nf
