#pragma once
// The row rules of the song lists, apart from the scroll list that shows them: the notice
// row, the row labels, the lock values of a song, the search that narrows as the player
// types on, and the load percentage text.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/song.hpp"

namespace nf {

// Row of the notice in the all-songs rows, or kNoNotice.
inline constexpr int kNoNotice = 9999;
inline constexpr const char* kNoticeSongId = "text_notice";

// The placeholder song of the notice row.
Song NoticeRowSong();
// Where the notice row goes among these songs (never row 0; at most one), or kNoNotice.
int NoticeRowIndex(const std::vector<Song>& songs);
// The label of a row: rows above the notice count from 1, rows below it run on over it.
std::string RowLabel(int row, int noticeIndex);

// What a cell shows of a song's lock, for a preference key (the song id in free play, the
// mode key in the mode lists).
struct SongLockValues {
    int adsNeeded = 0;
    int adsRemaining = 0;
    bool unlocked = false;
    int stars = 0;
    bool favourite = false;
};
SongLockValues ComputeLockValues(const Song& song, const std::string& key);

// The row to bring to the top of the all-songs tab: two above the lock anchor (the index
// before the first locked song), never above row 0.
int LockJumpRow(int lockAnchor);

// "N%" with N the progress x 100 cut to a whole number (0.905 -> "90%"), within 0..100.
std::string LoadPercentText(float progress);

// Search by name and singer without diacritics, in plain text (markup is matched as the
// characters it is). Typing on narrows the previous result; another text starts again from
// the whole list.
class SongSearch {
public:
    std::vector<Song> Search(const std::vector<Song>& modeSongs, std::string_view text);
    // The next search starts from the whole list.
    void Restart() { lastSearchText.clear(); }
    const std::string& LastText() const { return lastSearchText; }
    // Whether the last search scanned only the previous result.
    bool LastNarrowed() const { return narrowed_; }

    std::string lastSearchText;
    std::vector<Song> listSongsSearched;

private:
    bool narrowed_ = false;
};

}  // namespace nf
