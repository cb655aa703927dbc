/*
 * Selects the songs of a tab, feeds them row by row to a recycling list, and answers lookups by
 * song id. PrepareSongs fills the source lists; loadListSong then picks rows through RowsOfTab,
 * and ShowRows reloads the scroller and chooses where to jump. The scroller calls back into
 * GetCellViewSize and GetCellView, which read listSongs, so listSongs has to be complete before a
 * reload. currentTab remembers the last tab other than search, which is where an emptied search
 * returns.
 */
#include "progression/list_song_controller.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "engine/store/prefs.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/game_static.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/player_notice.hpp"
#include "progression/song_ui.hpp"
#include "progression/free_play_controller.hpp"
#include "progression/week_select.hpp"

namespace nf {

namespace {

// Gives ModeSongs something to refer to when there is no play context, since it returns a
// reference.
const std::vector<Song> kNoSongs;

// Keeps the order of the input and takes each id once, at its first favourite entry.
std::vector<Song> Favourites(const std::vector<Song>& songs) {
    std::vector<Song> out;
    for (const Song& s : songs) {
        const bool seen = std::any_of(out.begin(), out.end(), [&](const Song& o) { return o.id == s.id; });
        if (!seen && GameStatic::isFavoriteSong(s.id)) out.push_back(s);
    }
    return out;
}

// Works on a copy, so the notice row never gets into freePlaySongs. Rows from noticeIndex on move
// down by one, which is why RowLabel is given that index.
std::vector<Song> WithNoticeRow(const std::vector<Song>& songs, int& noticeIndex) {
    noticeIndex = NoticeRowIndex(songs);
    std::vector<Song> rows = songs;
    if (noticeIndex != kNoNotice) rows.insert(rows.begin() + noticeIndex, NoticeRowSong());
    return rows;
}

}  // namespace

// These two lists are static and outlive a controller, so a reset has to empty them explicitly.
NF_REGISTER_RESET("progression.list_song_controller", [] {
    ListSongController::freePlaySongs.clear();
    ListSongController::onlineSongs.clear();
});

const std::vector<Song>& ListSongController::ModeSongs() {
    const LevelController* lc = LevelController::ins();
    return lc ? lc->listSong : kNoSongs;
}

void ListSongController::PrepareSongs() {
    std::vector<Song> mode = ModeSongs();
    if (LevelController* lc = LevelController::ins()) {
        // The names are built in the context's own songs and the copy is taken afterwards, so the
        // free-play list carries them too.
        for (Song& s : lc->listSong) s.BuildPlainNames();
        mode = lc->listSong;
    }
    freePlaySongs.clear();
    for (const Song& s : mode)
        if (s.week <= GameConstants::MAXWSIGAME) freePlaySongs.push_back(s);
    newSongs.clear();
    if (const LevelController* lc = LevelController::ins()) {
        // New songs are looked up in the full song data, not in the mode's list, and keep the
        // order of the id list. Ids without a song are skipped.
        for (const std::string& id : lc->songData.listNewSongsID) {
            auto it = std::find_if(lc->songData.listSong.begin(), lc->songData.listSong.end(),
                                   [&](const Song& s) { return s.id == id; });
            if (it != lc->songData.listSong.end()) newSongs.push_back(*it);
        }
    }
}

void ListSongController::Start() {
    PrepareSongs();
    // Read before loadListSong, because ShowRows deletes this key while the list loads.
    const bool recentNew = PlayerPrefs::GetInt(kRecentNewSongsKey, 0) == 1;
    loadListSong(currentTab, false);
    RecyclingList* list = scroller.get();
    // Replaces the jump to the top just made by loadListSong, returning to the row after the saved
    // one. It is left out when new songs were announced or when the list does not reach that row.
    if (!recentNew && list && list->EndDataIndex() >= savedStartIndex + 1) JumpTo(savedStartIndex + 1, false);
}

void ListSongController::OnDisable() {
    // Clamped so that a negative start index is not saved as a position.
    if (RecyclingList* list = scroller.get()) savedStartIndex = std::max(0, list->StartDataIndex());
}

// Must agree with GetCellView on which row is the notice, or the notice would get the height of a
// song row.
float ListSongController::GetCellViewSize(RecyclingList&, int row) {
    if (row >= 0 && static_cast<size_t>(row) < listSongs.size() && listSongs[row].id == kNoticeSongId)
        return kNoticeRowHeight;
    return kSongRowHeight;
}

RecyclingCell* ListSongController::GetCellView(RecyclingList& list, int row, int) {
    if (row < 0 || static_cast<size_t>(row) >= listSongs.size()) return nullptr;
    const Song& song = listSongs[row];
    if (song.id == kNoticeSongId) return list.GetCellView(textNoticeSongPrefab.get());
    RecyclingCell* cell = list.GetCellView(songPrefab.get());
    auto* songCell = dynamic_cast<SongUI*>(cell);
    // A prefab without a SongUI is still shown, only without song data.
    if (!songCell) return cell;
    // Worked out each time a cell is requested, so reloading the list brings stars, adverts and
    // locks up to date.
    const SongLockValues v = ComputeLockValues(song, song.id);
    songCell->SetInfo(RowLabel(row, noticeIndex), song, v.stars, v.adsRemaining, v.favourite, v.unlocked, v.adsNeeded);
    return cell;
}

// An empty text does not search: loadListSong turns it into a load of currentTab.
void ListSongController::SetSearchText(const std::string& text) {
    searchText = text;
    loadListSong(SEARCH_SONGS, false);
}

// Also updates currentTab, except for a search or an unknown tab. Only ALL_SONGS sets lockAnchor
// and noticeIndex; the other tabs rely on the values that loadListSong put there before the call.
std::vector<Song> ListSongController::RowsOfTab(int tab, int& lockAnchor) {
    switch (tab) {
        case ALL_SONGS:
            currentTab = ALL_SONGS;
            lockAnchor = GameStatic::getFirstSongLock();
            return WithNoticeRow(freePlaySongs, noticeIndex);
        case FAVOURITE_SONGS: currentTab = FAVOURITE_SONGS; return Favourites(freePlaySongs);
        case SEARCH_SONGS: {
            std::vector<Song> rows = search.Search(ModeSongs(), searchText);
            // loadListSong hides this text before each load, so it stays visible only while the
            // latest search has no hits.
            if (rows.empty())
                if (SceneObject* inform = informText.get()) inform->SetActive(true);
            return rows;
        }
        case YOUTUBE_SONGS:
            PlayerNotice::Get().ShowToast(kOnlineToast);
            currentTab = YOUTUBE_SONGS;
            return onlineSongs;
        case NEWS_SONGS: currentTab = NEWS_SONGS; return newSongs;
        case WEEK_SONGS: {
            currentTab = WEEK_SONGS;
            const LevelController* lc = LevelController::ins();
            return lc ? lc->GetWeekSong(selectedWeek) : std::vector<Song>{};
        }
        default: return {};
    }
}

void ListSongController::loadListSong(int tab, bool jump) {
    if (tab == SEARCH_SONGS && searchText.empty()) tab = currentTab;
    if (SceneObject* inform = informText.get()) inform->SetActive(false);
    // Cleared for each load; an index left over from ALL_SONGS would shift the row labels of the
    // other tabs.
    noticeIndex = kNoNotice;
    int lockAnchor = 0;
    listSongs = RowsOfTab(tab, lockAnchor);
    ShowRows(lockAnchor, jump);
}

void ListSongController::ShowRows(int lockAnchor, bool jump) {
    reload();
    if (PlayerPrefs::GetInt(kRecentNewSongsKey, 0) == 1) {
        // Used up by the first load whichever tab it shows, so the toast appears at most once each
        // time the key is set.
        PlayerPrefs::DeleteKey(kRecentNewSongsKey);
        if (currentTab == ALL_SONGS) {
            JumpTo(0, false);
            PlayerNotice::Get().ShowToast(kNewSongsToast);
            return;
        }
    }
    // The jump to the locked song needs both an anchor and the caller's wish. Start and the search
    // pass false and so begin at the top.
    if (lockAnchor > 0 && jump) JumpTo(LockJumpRow(lockAnchor), true);
    else JumpTo(0, false);
}

void ListSongController::JumpTo(int row, bool tween) {
    // Recorded even when there is no scroller to move.
    lastJumpRow_ = row;
    RecyclingList* list = scroller.get();
    if (!list) return;
    list->JumpToDataIndex(row, 0.0f, 0.0f, true, tween ? Ease::InOutQuad : Ease::Linear, 0.0f);
}

void ListSongController::reload() {
    RecyclingList* list = scroller.get();
    if (!list) return;
    // The source has to be set before ReloadData, which needs it to ask for rows.
    list->SetDataSource(this);
    list->ReloadData();
    if (ScrollRect* sr = list->scrollRect())
        if (RectTransform* content = sr->content.get()) {
            // Only the depth changes; x and y keep the values they have after the reload.
            glm::vec3 p = content->localPosition();
            content->SetLocalPosition({p.x, p.y, kContentDepth});
        }
}

void ListSongController::LoadListSongWeek(int week) {
    // Set first, because RowsOfTab reads the week from this member.
    selectedWeek = week;
    loadListSong(WEEK_SONGS, true);
}

// The mode's songs are searched before the online ones, so they win when both have the id.
std::optional<Song> ListSongController::getSongByID(const std::string& id) {
    for (const Song& s : ModeSongs())
        if (s.id == id) return s;
    for (const Song& s : onlineSongs)
        if (s.id == id) return s;
    return std::nullopt;
}

int ListSongController::GetSongIndex(const std::string& id) {
    const auto& songs = ModeSongs();
    for (size_t i = 0; i < songs.size(); ++i)
        if (songs[i].id == id) return static_cast<int>(i);
    return -1;
}

std::optional<Song> ListSongController::getPreviousSong(const std::string& id) {
    const int i = GetSongIndex(id);
    // Covers two cases at once: -1 for an unknown id and 0 for the first song, which has no
    // predecessor.
    if (i <= 0) return std::nullopt;
    return ModeSongs()[static_cast<size_t>(i) - 1];
}

std::optional<Song> ListSongController::getNextSong(const std::string& id) {
    const int i = GetSongIndex(id);
    if (i < 0 || static_cast<size_t>(i) + 1 >= ModeSongs().size()) return std::nullopt;
    return ModeSongs()[static_cast<size_t>(i) + 1];
}

// A result of 0 can mean no previous song as well as a previous song without stars.
int ListSongController::getStarOfLastSong(const std::string& id) {
    auto s = getPreviousSong(id);
    return s ? GameStatic::getHighScoreStar(s->id) : 0;
}

int ListSongController::getStarOfNextSong(const std::string& id) {
    auto s = getNextSong(id);
    return s ? GameStatic::getHighScoreStar(s->id) : 0;
}

void ListSongController::VisitFields(FieldVisitor& v, ListSongController& self) {
    v.field("scroller", self.scroller);
    v.field("songPrefab", self.songPrefab);
    v.field("textNoticeSongPrefab", self.textNoticeSongPrefab);
    v.field("informText", self.informText);
}

// Registers the song list's component along with those for its cells, the week selection and the
// free-play scene. The strings are the lookup names and do not follow a renamed class by
// themselves.
void RegisterSongListComponents() {
    ComponentRegistry::Register<ListSongController>("ListSongController");
    ComponentRegistry::Register<SongUI>("SongUI");
    ComponentRegistry::Register<SelectGameNoteDirection>("SelectGameNoteDirection");
    ComponentRegistry::Register<SongPlaySequence>("SongPlaySequence");
    ComponentRegistry::Register<WeekSelect>("WeekSelect");
    ComponentRegistry::Register<FreePlayController>("FreePlayController");
}

}  // namespace nf
