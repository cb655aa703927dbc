/*
 * Turns plain round and song values into display strings and button flags, and keeps the advert
 * count that unlocks a song. The builders for lines and buttons work only on their arguments,
 * while the lock functions read and write the stored values through GameStatic. AdvertCost is the
 * shared price behind both the remaining count shown on a button and the decision to unlock.
 */
#include "gameplay/result_screen_text.hpp"

#include <algorithm>
#include <cctype>

#include "engine/text/text_format.hpp"
#include "foundation/game_static.hpp"
#include "foundation/string_utils.hpp"
#include "foundation/player_notice.hpp"
#include "foundation/remote_limits.hpp"
#include "platform/analytics.hpp"

namespace nf::result_screen {
namespace {

std::string Upper(std::string s) {
    // The lambda takes unsigned char because std::toupper is undefined for negative values other
    // than EOF. It works byte by byte, so multi-byte letters are not converted as characters.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

bool AnythingJudged(const round_score::Counts& c) {
    return c.perfect + c.good + c.cool + c.bad + c.miss > 0;
}

}  // namespace

std::string DifficultyName(int difficulty) {
    switch (difficulty) {
        case 0: return "easy";
        case 2: return "hard";
        default: return "normal";
    }
}

std::string ScoreLine(int score, int high) {
    // Starts with a newline because the screens append it to the info line already shown.
    return "\nScore:" + StringUtils::getNumberDot(score) + " - <color=#FBEF73>High score: " +
           StringUtils::getNumberDot(high) + "</color>";
}

ResultLines BuildResultLines(const Song& song, int difficulty, int score, int high,
                             const round_score::Counts& c, float accuracy, int topPercent) {
    ResultLines lines;
    lines.info = song.singer + " - " + song.songName + " - " + DifficultyName(difficulty);
    lines.score = ScoreLine(score, high);
    // The labels differ from the field names: `cool` is printed as Bad and `bad` as Shit.
    lines.perform = "\n<color=#43FFED>Sick:" + text::ToText(c.perfect) + "</color> - <color=#44FF46>Good:" +
                    text::ToText(c.good) + "</color> - Bad:" + text::ToText(c.cool) +
                    " - <color=#B3B3B3>Shit:" + text::ToText(c.bad) + "</color> - <color=#FF5F5F>Misses:" +
                    text::ToText(c.miss) + "</color> - Accuracy:" + text::ToText(accuracy) + "%";
    lines.top = "\n<color=#4BCEFF>Top " + text::ToText(topPercent) + "% player</color>";
    // The rank text is built in either case, so the caller must check showTop. A rank of 90 is
    // shown and 91 is hidden.
    lines.showTop = topPercent <= kWorstShownTopPercent && AnythingJudged(c);
    return lines;
}

WeekClearLines BuildWeekClearLines(const Song& song, int difficulty, int weekScore, int high,
                                   const std::vector<Song>& nextSongs, bool canUnlockNextWeek) {
    WeekClearLines lines;
    lines.info = Upper(song.singer) + " - " + Upper(DifficultyName(difficulty));
    lines.score = ScoreLine(weekScore, high);
    lines.showNextWeek = !nextSongs.empty() && canUnlockNextWeek;
    // Past this return nextSongs is known to hold at least one song, which the front() call below
    // relies on.
    if (!lines.showNextWeek) return lines;
    std::string names;
    for (const Song& s : nextSongs) {
        // The separator goes before each name but the first, so "A" and "B" become "A - B".
        if (!names.empty()) names += " - ";
        names += s.songName;
    }
    lines.nextWeek = "<color=#FBEF73>" + Upper(nextSongs.front().singer) + "</color>\n" + names;
    return lines;
}

ResultButtons ChooseButtons(bool freePlayKind, const SongLock& current, const std::optional<SongLock>& next) {
    ResultButtons b;
    // Story kinds ignore both lock states.
    if (!freePlayKind) {
        b.next = true;
        return b;
    }
    b.home = true;
    b.replay = current.unlocked;
    b.unlockAndReplay = !current.unlocked;
    if (b.unlockAndReplay) b.adsRemainCurrent = "x" + text::ToText(current.remainingAdverts);
    // Without a next song this is false, so the plain Next button shows. Exactly one of the two
    // next buttons is set, as with the replay pair above.
    b.unlockAndNext = next && !next->unlocked;
    b.next = !b.unlockAndNext;
    if (b.unlockAndNext) b.adsRemainNext = "x" + text::ToText(next->remainingAdverts);
    return b;
}

int AdvertCost(const Song& song) {
    if (song.IsOnline) return ProgressionLimits::AdvertCost(song.id.c_str(), song.costAds);   // outside data
    // This price depends only on the total of unlocked songs, so it is the same for every song
    // that is not online.
    return GameStatic::getNumberAdsNeedToUnLock(GameStatic::getTotalNumberSongUnlock());
}

SongLock ReadSongLock(const Song& song, const std::string& key) {
    SongLock lock;
    lock.unlocked = GameStatic::isSongUnlock(key);
    // Clamped at zero: a price of 3 with 5 adverts watched leaves 0, not -2.
    lock.remainingAdverts = song.unlock ? 0 : std::max(0, AdvertCost(song) - GameStatic::getNumberAdsOfSong(key));
    return lock;
}

bool CountWatchedAdvert(const Song& song, const std::string& key) {
    const int watched = GameStatic::getNumberAdsOfSong(key);
    GameStatic::setNumberAdsOfSong(key, watched + 1);
    const int cost = AdvertCost(song);
    // `watched` is the count before this advert, hence the extra 1. At a price of 3, the advert
    // after 2 watched gives 0 and unlocks; after 1 watched it gives 1 and does not. The cost is
    // read before the unlock total is counted up below, as that total can set the price.
    const bool unlocked = cost - watched - 1 <= 0;
    if (unlocked) {
        GameStatic::setSongStatus(key, 1);
        GameStatic::setLastSongsUnlock(song.id);
        GameStatic::countTotalNumberSongUnlock();
        PlayerNotice::Get().ShowToast("Unlock song success!");
    }
    // Reported for every counted advert, whether or not it unlocked the song.
    analytics::Analytics::Design("FreePlay:WatchAds:" + song.id);
    return unlocked;
}

}  // namespace nf::result_screen
