#pragma once
// Remote values the progression rules read, each within its sound range: a value outside it
// is clamped, with a log naming the key, the value and the value used.
namespace nf {

struct ProgressionLimits {
    static int DefaultDifficulty();    // DGDMODE within easy..hard
    static int MaxWeekInGame();        // MAXWSIGAME, at least 0
    // A mode's unlock week (SGMUW, TFMUW, ...): at least -1 (open from the start).
    static int UnlockWeek(const char* key, int value);
    // A song's advert price (costAds): 0..100.
    static int AdvertCost(const char* songId, int value);

    static constexpr int kMaxAdvertCost = 100;
    static constexpr int kOpenFromStartWeek = -1;
};

// Remote values the revive rules read, clamped the same way.
struct RevivalLimits {
    static int MaxRevivals();          // NUMREVIVAL: 0..kMaxRevivals
    static int FreeGameCount();        // TIMEPGFR: at least 0
    static float FreeSongTime();       // TIMEPSFR: 0..kMaxSeconds
    static float RewindTime();         // TIMEMRBAR: 0..kMaxSeconds
    static float GraceTime();          // TIMEUDAR: 0..kMaxSeconds
    static int DialogType();           // REPLDLGTYPE: 0 or 1

    static constexpr int kMaxRevivals = 10;
    static constexpr float kMaxSeconds = 600.0f;
};

// Test builds only: in a release build the test-mode switch is always off (logged once when
// something turned it on).
bool TestModeActive();

}  // namespace nf
