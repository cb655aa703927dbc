/*
 * Works out what the song list rows show: the notice position, labels, lock values, the row to
 * jump to and the search results. Apart from SongSearch, the functions keep no state, and those
 * that need the player's progress read it through GameStatic at each call. SongSearch keeps its
 * last query and result, so that a longer query scans only the songs already found.
 */
#include "progression/song_list_rows.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/game_static.hpp"
#include "foundation/string_utils.hpp"

namespace nf {

namespace {

constexpr int kMaxAdvertPrice = 100;

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool HasId(const std::vector<Song>& songs, const std::string& id) {
    return std::any_of(songs.begin(), songs.end(), [&](const Song& s) { return s.id == id; });
}

// A song that still counts towards the notice: locked, adverts still to watch, few stars.
bool WantsNotice(const Song& song) {
    return !GameStatic::isSongUnlock(song.id) &&
           GameConstants::NATUSONG - GameStatic::getNumberAdsOfSong(song.id) >= 1 &&
           GameStatic::getHighScoreStar(song.id) < GameConstants::NSTUSONG;
}

// An online song's price from the catalogue, kept within what a player can watch.
int OnlinePrice(const Song& song) {
    if (song.costAds >= 0 && song.costAds <= kMaxAdvertPrice) return song.costAds;
    // A price of 250 becomes 100; -5 becomes 0, which ComputeLockValues treats as free and
    // unlocked.
    const int clamped = std::clamp(song.costAds, 0, kMaxAdvertPrice);
    Debug::LogWarning("costAds " + std::to_string(song.costAds) + " of song " + song.id + " is outside 0.." +
                      std::to_string(kMaxAdvertPrice) + "; using " + std::to_string(clamped));
    return clamped;
}

}  // namespace

Song NoticeRowSong() {
    Song s;
    s.id = kNoticeSongId;
    s.unlock = false;
    s.IsOnline = false;
    s.hasSongData = true;
    s.hasVocal = true;
    return s;
}

int NoticeRowIndex(const std::vector<Song>& songs) {
    if (GameConstants::CUSWPSM <= 0) return kNoNotice;
    // Starts at 1 because the test also reads the song before, so a list of one song or none has
    // no notice.
    for (size_t i = 1; i < songs.size(); ++i) {
        if (WantsNotice(songs[i]) && GameStatic::getHighScoreStar(songs[i - 1].id) < GameConstants::NSTUSONG)
            return static_cast<int>(i);
    }
    return kNoNotice;
}

// With the notice at row 3, rows 0 to 2 show 1 to 3 and row 4 shows 4. With kNoNotice, rows under
// 9999 show their index plus one.
std::string RowLabel(int row, int noticeIndex) { return std::to_string(row < noticeIndex ? row + 1 : row); }

SongLockValues ComputeLockValues(const Song& song, const std::string& key) {
    SongLockValues v;
    // An offline price depends on how many songs are unlocked so far, not on the song itself.
    v.adsNeeded = song.IsOnline ? OnlinePrice(song)
                                : GameStatic::getNumberAdsNeedToUnLock(GameStatic::getTotalNumberSongUnlock());
    v.unlocked = song.IsOnline && v.adsNeeded == 0 ? true : GameStatic::isSongUnlock(key);
    v.adsRemaining = song.unlock ? 0 : std::max(0, v.adsNeeded - GameStatic::getNumberAdsOfSong(key));
    // Stars and favourites are kept by song id, even when the lock is kept under a mode key.
    v.stars = GameStatic::getHighScoreStar(song.id);
    v.favourite = GameStatic::isFavoriteSong(song.id);
    return v;
}

int LockJumpRow(int lockAnchor) { return std::max(lockAnchor - 2, 0); }

std::string LoadPercentText(float progress) {
    if (!(progress >= 0.0f)) progress = 0.0f;   // NaN and below zero
    const float percent = std::min(progress, 1.0f) * 100.0f;
    return std::to_string(static_cast<int>(std::floor(percent))) + "%";
}

std::vector<Song> SongSearch::Search(const std::vector<Song>& modeSongs, std::string_view text) {
    const std::string q = Lower(StringUtils::ConvertStringToUnUnicode(text));
    // Narrowing loses nothing, as a name that contains the new text also contains the old one
    // inside it: "love" after "ove" narrows, "lo" after "love" does not. While it narrows,
    // modeSongs is ignored, so a switch to another song list needs Restart first.
    narrowed_ = !lastSearchText.empty() && q.find(lastSearchText) != std::string::npos;
    const std::vector<Song> base = narrowed_ ? listSongsSearched : modeSongs;
    std::vector<Song> result;
    for (const Song& s : base)
        if (Lower(s.songNameUnicode).find(q) != std::string::npos) result.push_back(s);
    // Singer matches follow all name matches; a song that matched by name is not added again.
    for (const Song& s : base)
        if (Lower(s.singerUnicode).find(q) != std::string::npos && !HasId(result, s.id)) result.push_back(s);
    listSongsSearched = result;
    lastSearchText = q;
    return result;
}

}  // namespace nf
