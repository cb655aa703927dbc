#pragma once
// The free-play song list: feeds a recycling list with the songs of one tab (all, favourites,
// a search result, online, new, one week), with at most one notice row in the all-songs tab,
// rows numbered on over it, and a jump to the neighbourhood of the first locked song.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/ui/recycling_list.hpp"
#include "foundation/known_song_ids.hpp"
#include "foundation/song.hpp"
#include "progression/song_list_rows.hpp"

namespace nf {

class ListSongController : public MonoBehaviour, public IRecyclingListDataSource {
public:
    static constexpr const char* TypeName = "ListSongController";
    // Song ids the free-play list knows, kept where the player-data store can read them (it
    // compares them in lower case).
    static inline std::vector<std::string>& listSongIds = KnownSongIds::ids;
    static constexpr int ALL_SONGS = 1, FAVOURITE_SONGS = 2, SEARCH_SONGS = 3, YOUTUBE_SONGS = 4, NEWS_SONGS = 5,
                         WEEK_SONGS = 6;
    static constexpr float kSongRowHeight = 300.0f;
    static constexpr float kNoticeRowHeight = 120.0f;
    static constexpr float kContentDepth = 220.0f;
    static constexpr const char* kRecentNewSongsKey = "recent_add_new_songs";
    static constexpr const char* kNewSongsToast = "New songs update!!!";
    static constexpr const char* kOnlineToast = "Cần mạng để chơi bài hát trong khu vực này !!!";

    Handle<RecyclingList> scroller;
    Handle<SceneObject> songPrefab;
    Handle<SceneObject> textNoticeSongPrefab;
    Handle<SceneObject> informText;
    std::string searchText;   // the search box's text, plain

    std::vector<Song> listSongs;
    std::vector<Song> newSongs;
    int noticeIndex = kNoNotice;
    int currentTab = 0;
    int selectedWeek = -1;
    int savedStartIndex = 0;
    SongSearch search;

    static inline std::vector<Song> freePlaySongs;
    static inline std::vector<Song> onlineSongs;

    // The song list's data source.
    int GetNumberOfCells(RecyclingList&) override { return static_cast<int>(listSongs.size()); }
    float GetCellViewSize(RecyclingList&, int row) override;
    RecyclingCell* GetCellView(RecyclingList& list, int row, int cellIndex) override;

    void loadListSong(int tab, bool jump);
    void LoadListSongWeek(int week);
    void searchSong() { loadListSong(SEARCH_SONGS, false); }
    void SetSearchText(const std::string& text);
    void onToggleSearchBySongName() { search.Restart(); }
    void onToggleSearchBySinger() { search.Restart(); }
    void reload();

    static const std::vector<Song>& ModeSongs();
    static std::optional<Song> getSongByID(const std::string& id);
    static int GetSongIndex(const std::string& id);
    static std::optional<Song> getPreviousSong(const std::string& id);
    static std::optional<Song> getNextSong(const std::string& id);
    static int getStarOfLastSong(const std::string& id);
    static int getStarOfNextSong(const std::string& id);
    // The row the last load brought to the top (for tests and the slider).
    int lastJumpRow() const { return lastJumpRow_; }
    // Rebuilds freePlaySongs, the plain names and newSongs from the play context.
    void PrepareSongs();

    static void VisitFields(FieldVisitor& v, ListSongController& self);

protected:
    void Start() override;
    void OnDisable() override;

private:
    std::vector<Song> RowsOfTab(int tab, int& lockAnchor);
    void ShowRows(int lockAnchor, bool jump);
    void JumpTo(int row, bool tween);
    int lastJumpRow_ = 0;
};

}  // namespace nf
