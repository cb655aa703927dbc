#pragma once
// The texts and button choices of the result and week-clear screens, on plain values, so the
// screens only sequence them: the reveal lines, which buttons show, and the unlock step after
// a watched advert.
//
// Our choice: a round in which nothing was judged has no rank (its accuracy reads 100 and
// would rank "Top 1% player"), so its rank line is hidden; the other lines stay.
#include <optional>
#include <string>
#include <vector>

#include "foundation/song.hpp"
#include "gameplay/round_score.hpp"

namespace nf::result_screen {

// A rank of this or better is shown on the result screen.
inline constexpr int kWorstShownTopPercent = 90;

// "easy", "normal" or "hard"; unknown values read as normal.
std::string DifficultyName(int difficulty);

struct ResultLines {
    std::string info, score, perform, top;
    bool showTop = false;
};

// The reveal lines of the result screen; `high` is already the larger of the stored high
// score and the round's score.
ResultLines BuildResultLines(const Song& song, int difficulty, int score, int high,
                             const round_score::Counts& counts, float accuracy, int topPercent);

struct WeekClearLines {
    std::string info, score, nextWeek;
    bool showNextWeek = false;
};

// The week-clear lines; the next-week block only when there are next songs and the week's
// completion opens them.
WeekClearLines BuildWeekClearLines(const Song& song, int difficulty, int weekScore, int high,
                                   const std::vector<Song>& nextSongs, bool canUnlockNextWeek);

// "\nScore:1,234 - <color=#FBEF73>High score: 5,678</color>"
std::string ScoreLine(int score, int high);

// What the result screen shows for a song's lock state.
struct SongLock {
    bool unlocked = false;     // the stored unlock flag of the song
    int remainingAdverts = 0;  // adverts still to watch (0 when its own `unlock` flag is set)
};

struct ResultButtons {
    bool home = false, next = false, unlockAndNext = false, replay = false, unlockAndReplay = false;
    std::string adsRemainCurrent, adsRemainNext;  // "x3"; empty when that button is hidden
};

// Free-play kinds show Home, Replay/Unlock-and-replay and Next/Unlock-and-next; the story
// kinds only Next.
ResultButtons ChooseButtons(bool freePlayKind, const SongLock& current, const std::optional<SongLock>& next);

// Lock state of a song from the stored values: its mode key is `key`.
SongLock ReadSongLock(const Song& song, const std::string& key);

// The price of a song in adverts: its own `costAds` for a song of the online catalogue (kept
// in 0 ... ProgressionLimits::kMaxAdvertCost, with a log when it is not), else the price by the
// number of songs unlocked so far.
int AdvertCost(const Song& song);

// Counts one watched advert for `song` (mode key `key`); unlocks it when this advert completes
// the price, with the toast "Unlock song success!". Returns true when it unlocked.
bool CountWatchedAdvert(const Song& song, const std::string& key);

}  // namespace nf::result_screen
