// The free-play song list and its cells: rows, labels, the lock jump, the search, the load
// percentage, and what a reused cell shows and starts.
#include <gtest/gtest.h>

#include "engine/core/harness.hpp"
#include "foundation/game_static.hpp"
#include "progression/free_play_controller.hpp"
#include "progression/list_song_controller.hpp"
#include "progression/song_ui.hpp"
#include "progression_fixture.hpp"

namespace nf::test {
namespace {

// Ids follow the row number and the week and singer are the same for the whole list, so a test can
// name a song by its place: NamedSongs(3) gives s0, s1 and s2, all in week 0.
std::vector<SongRow> NamedSongs(int n) {
    std::vector<SongRow> rows;
    for (int i = 0; i < n; ++i) rows.push_back({"s" + std::to_string(i), 0, false, true, "Singer"});
    return rows;
}

class SongListTest : public ProgressionTest {
protected:
    ListSongController list;   // no scene: the rows only

    // The context has to be filled first, because PrepareSongs builds the list's rows from it. A
    // test that edits the songs afterwards prepares the rows again, as the search test does.
    void Songs(const std::vector<SongRow>& rows) {
        Context(rows);
        list.PrepareSongs();
    }
    // Turns the loaded rows into the texts a player would read, in row order. The notice row
    // becomes an empty string. RowLabel is given the notice's index because the rows below it
    // carry a number one lower than their position suggests: with the notice at 4, row 5 reads
    // "5".
    std::vector<std::string> Labels() {
        std::vector<std::string> out;
        for (size_t r = 0; r < list.listSongs.size(); ++r)
            out.push_back(list.listSongs[r].id == kNoticeSongId ? "" : RowLabel(static_cast<int>(r), list.noticeIndex));
        return out;
    }
};

// With the notice on, seven songs fill eight rows. The notice takes row 4, the song that stood
// there moves down to row 5, and it still counts as number 5. With the notice off, noticeIndex has
// to come back as kNoNotice.
TEST_F(SongListTest, NoticeRowSitsAtItsRowAndTheNumberingRunsOverIt) {
    Songs(NamedSongs(7));
    for (int i = 0; i < 4; ++i) GameStatic::setSongStatus("s" + std::to_string(i), 1);
    struct Case {
        int cuswpsm;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {0, {"1", "2", "3", "4", "5", "6", "7"}},
        {1, {"1", "2", "3", "4", "", "5", "6", "7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cuswpsm);
        // Set after PrepareSongs and before the load, so the notice has to be decided by each load
        // and cannot be fixed when the rows are prepared.
        GameConstants::CUSWPSM = c.cuswpsm;
        list.loadListSong(ListSongController::ALL_SONGS, false);
        EXPECT_EQ(list.noticeIndex, c.cuswpsm ? 4 : kNoNotice);
        EXPECT_EQ(Labels(), c.labels);
    }
}

TEST_F(SongListTest, AllSongsOpenNearTheFirstLockedSong) {
    struct Case {
        int unlockedBefore;   // songs 0..n-1 unlocked
        int topRow;
    };
    // The expected top row is three above the first locked song and not below 0. One unlocked song
    // gives 1 - 3, held at 0; four give 4 - 3 = 1; six give 6 - 3 = 3. With all eight unlocked
    // there is no locked song to jump to, and the list opens at 0.
    const Case cases[] = {{0, 0}, {1, 0}, {4, 1}, {6, 3}, {8, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlockedBefore);
        Songs(NamedSongs(8));
        // Both values are written, so a case sets the status of all eight songs whatever the case
        // before it left stored.
        for (int i = 0; i < 8; ++i) GameStatic::setSongStatus("s" + std::to_string(i), i < c.unlockedBefore ? 1 : 0);
        list.loadListSong(ListSongController::ALL_SONGS, true);
        EXPECT_EQ(list.lastJumpRow(), c.topRow);
    }
}

// The stored flag wins over the jump to the first locked song. Six songs are unlocked, so the lock
// rule alone would give row 3; the first load gives row 0 instead, shows one toast and deletes the
// key.
TEST_F(SongListTest, RecentNewSongsScrollTheAllTabToTheTopOnce) {
    std::vector<std::string> toasts;
    int closes = 0;
    PlayerNotice::Set(std::make_unique<RecordingNotice>(&toasts, &closes));
    Songs(NamedSongs(8));
    for (int i = 0; i < 6; ++i) GameStatic::setSongStatus("s" + std::to_string(i), 1);
    PlayerPrefs::SetInt(ListSongController::kRecentNewSongsKey, 1);
    list.loadListSong(ListSongController::ALL_SONGS, true);
    EXPECT_EQ(list.lastJumpRow(), 0);
    EXPECT_EQ(toasts, std::vector<std::string>{ListSongController::kNewSongsToast});
    EXPECT_FALSE(PlayerPrefs::HasKey(ListSongController::kRecentNewSongsKey));
    // With the key gone the same call follows the lock rule again: s6 is the first locked song,
    // and 6 - 3 = 3.
    list.loadListSong(ListSongController::ALL_SONGS, true);
    EXPECT_EQ(list.lastJumpRow(), 3);
}

// The cases run in order on one list, and each depends on the text before it. A search narrows the
// last result when the new text contains the old one, because whatever matches the longer text
// also matches the shorter. "dawn" does not contain "first l", so it has to start from the whole
// list, or the song Dawn would be missed.
TEST_F(SongListTest, SearchNarrowsOnALongerTextAndRestartsOnAnother) {
    Songs({{"first_light", 0, false, true, "Ana"},
           {"first_snow", 0, false, true, "Bo"},
           {"night", 0, false, true, "Firstborn"},
           {"dawn", 0, false, true, "Cy"}});
    LevelController::ins()->listSong[0].songName = "First Light";
    LevelController::ins()->listSong[1].songName = "First Snow";
    LevelController::ins()->listSong[2].songName = "Night";
    LevelController::ins()->listSong[3].songName = "Dawn";
    // Songs() has already prepared the rows under the fixture's names. They are prepared again so
    // that the search sees the names set above, where "first l" with a space matches a name but
    // not the id first_light.
    list.PrepareSongs();
    struct Case {
        std::string text;
        bool narrowed;
        std::vector<std::string> ids;
    };
    // "<b>dawn</b>" counts as narrowed although it does not begin with "dawn": containing it is
    // enough. The last text is longer than the one before it but does not contain it, so length
    // alone does not narrow.
    const Case cases[] = {
        {"fir", false, {"first_light", "first_snow", "night"}},   // names first, then singers
        {"first", true, {"first_light", "first_snow", "night"}},
        {"first l", true, {"first_light"}},
        {"dawn", false, {"dawn"}},                                  // another text: the whole list
        {"<b>dawn</b>", true, {}},                                  // markup is plain text: no match
        {std::string(5000, 'x'), false, {}},
    };
    for (const Case& c : cases) {
        // Cut to 20 characters, or a failure in the last case would print 5,000.
        SCOPED_TRACE(c.text.substr(0, 20));
        list.SetSearchText(c.text);
        EXPECT_EQ(list.search.LastNarrowed(), c.narrowed);
        EXPECT_EQ(Ids(list.listSongs), c.ids);
    }
    list.SetSearchText("");
    EXPECT_EQ(list.listSongs.size(), 0u) << "no tab chosen yet: clearing the text shows the current tab (none)";
}

TEST_F(SongListTest, NeighboursOfTheFirstAndLastSongAreNone) {
    Songs(NamedSongs(3));
    GameStatic::saveHighScoreStar("s1", 2);
    EXPECT_FALSE(ListSongController::getPreviousSong("s0"));
    EXPECT_FALSE(ListSongController::getNextSong("s2"));
    // An unknown id has index -1, and -1 + 1 is 0. A lookup that merely added one would answer
    // with s0, so the unknown id has to be told apart first.
    EXPECT_FALSE(ListSongController::getNextSong("absent"));
    // No song stands before s0, so its star count is 0 and not an error. The next line reads the 2
    // stars stored for s1.
    EXPECT_EQ(ListSongController::getStarOfLastSong("s0"), 0);
    EXPECT_EQ(ListSongController::getStarOfNextSong("s0"), 2);
    EXPECT_EQ(ListSongController::GetSongIndex("s2"), 2);
    EXPECT_EQ(ListSongController::GetSongIndex("absent"), -1);
}

// The value is held between 0 and 1 before it becomes a percentage: 1.7 reads 100% and -1 reads
// 0%. NaN needs its own care, since comparisons such as less-than are false for it and a plain
// clamp would let it through to the integer conversion.
TEST(SongListText, LoadPercentIsAWholeNumber) {
    const std::pair<float, const char*> cases[] = {{0.905f, "90%"}, {0.0f, "0%"}, {1.0f, "100%"},
                                                   {1.7f, "100%"},  {-1.0f, "0%"}, {std::nanf(""), "0%"}};
    for (const auto& [p, text] : cases) EXPECT_EQ(LoadPercentText(p), text) << p;
}

TEST_F(SongListTest, LockValuesOfOnlineAndFlaggedSongs) {
    Song online = MakeSong({"o", 0});
    online.IsOnline = true;
    online.costAds = 0;
    EXPECT_TRUE(ComputeLockValues(online, "o").unlocked) << "an online song that costs nothing is open";
    online.costAds = 5000;
    EXPECT_EQ(ComputeLockValues(online, "o").adsNeeded, 100) << "an out-of-range price is clamped";
    Song flagged = MakeSong({"f", 0});
    // The song's unlock flag is not the same as being unlocked. It leaves unlocked false and
    // brings the adverts still to watch to 0, so callers have to read the two values separately.
    flagged.unlock = true;
    const SongLockValues v = ComputeLockValues(flagged, "f");
    EXPECT_FALSE(v.unlocked);
    EXPECT_EQ(v.adsRemaining, 0);
}

// ---- cells --------------------------------------------------------------------------------

class SongCellTest : public ProgressionTest {
protected:
    // As a fixture member it is built before SetUp runs and destroyed after TearDown.
    HeadlessHarness h;
};

// A cell is reused as the list scrolls, so SetInfo has to put back the choice made on the row it
// showed before. Without that, song b would start in the note-up mode that was picked for song a.
TEST_F(SongCellTest, AReusedCellNeverCarriesTheNoteDirectionOver) {
    Context(NamedSongs(2));
    SceneObject* root = SceneObject::Create("List");
    root->AddComponent<SongPlaySequence>();
    SceneObject* cellObject = SceneObject::Create("Cell", root);
    auto* cell = cellObject->AddComponent<SongUI>();
    const Song a = LevelController::ins()->listSong[0];
    const Song b = LevelController::ins()->listSong[1];
    cell->SetInfo("1", a, 0, 0, false, true, 0);
    cell->selectGameNoteDirection->Toggle();
    EXPECT_EQ(cell->MakePlayRequest().mode, GameMode::FreePlayNoteUp);
    cell->SetInfo("2", b, 0, 0, false, true, 0);   // scrolled: the cell now shows b
    const PlayRequest r = cell->MakePlayRequest();
    EXPECT_EQ(r.mode, GameMode::FreePlay);
    EXPECT_EQ(r.songId, "s1");
}

TEST_F(SongCellTest, ADoubleClickOnPlayStartsOneLoad) {
    Context(NamedSongs(2));
    SceneObject* root = SceneObject::Create("List");
    // The sequence sits on the cell's parent and is not passed to the cell, so Play has to reach
    // it without the test joining the two.
    auto* sequence = root->AddComponent<SongPlaySequence>();
    auto* cell = SceneObject::Create("Cell", root)->AddComponent<SongUI>();
    // The second song is used on purpose: a current song left at the first one would then show up
    // as a failure.
    cell->SetInfo("1", LevelController::ins()->listSong[1], 0, 0, false, true, 0);
    // Chosen after SetInfo has filled the cell, and expected to reach the level controller as
    // gameDifficultMode when Play runs.
    cell->difficulty = 2;
    EXPECT_TRUE(cell->Play());
    EXPECT_FALSE(cell->Play());
    EXPECT_EQ(sequence->starts(), 1);
    EXPECT_EQ(LevelController::ins()->GetCurrentSong().id, "s1");
    EXPECT_EQ(LevelController::ins()->gameDifficultMode, 2);
    // The cell is reused for another row while the load runs: the started song stays.
    cell->SetInfo("1", LevelController::ins()->listSong[0], 0, 0, false, true, 0);
    EXPECT_EQ(LevelController::ins()->GetCurrentSong().id, "s1");
}

// SetInfo has not been called, so the cell has no song. Play has to refuse before it starts the
// sequence, not after.
TEST_F(SongCellTest, PlayWithoutASongStartsNothing) {
    Context(NamedSongs(1));
    SceneObject* root = SceneObject::Create("List");
    auto* sequence = root->AddComponent<SongPlaySequence>();
    auto* cell = SceneObject::Create("Cell", root)->AddComponent<SongUI>();
    EXPECT_FALSE(cell->Play());
    EXPECT_EQ(sequence->starts(), 0);
}

}  // namespace
}  // namespace nf::test

namespace nf::test {
namespace {

class FreePlayTabsTest : public ProgressionTest {
protected:
    HeadlessHarness h;   // made before SetUp, so it resets nothing SetUp opens
};

TEST_F(FreePlayTabsTest, WeekTabsSkipEmptyWeeksAndTakeTheirFirstSingersName) {
    Context({{"a", 0, false, true, "Ana", "wa"}, {"b", 0, false, true, "Bo", "wa"}, {"c", 2, false, true, "Cy", "wc"}});
    // Weeks 0 and 2 have songs and week 1 has none, so there are two tabs and the second is week
    // 2. A tab's position is therefore not its week number; callers have to read the week field.
    LevelController::ins()->listSong = {MakeSong({"a", 0, false, true, "Ana", "wa"}),
                                        MakeSong({"b", 0, false, true, "Bo", "wa"}),
                                        MakeSong({"c", 2, false, true, "Cy", "wc"})};
    const std::vector<WeekInfo> tabs = GetWeekInfos();
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0].week, 0);
    // Week 0 has two singers. The first in list order, Ana, names the tab.
    EXPECT_EQ(tabs[0].weekName, "Ana");
    EXPECT_EQ(tabs[1].week, 2);
    EXPECT_EQ(tabs[1].weekId, "wc");
}

TEST_F(FreePlayTabsTest, TheSelectedTabIsNotLoadedAgainAndAllKeepsTheHeaders) {
    Context(NamedSongs(3));
    SceneObject* o = SceneObject::Create("FreePlay");
    auto* list = o->AddComponent<ListSongController>();
    auto* fp = o->AddComponent<FreePlayController>();
    fp->listSongController = list;
    SceneObject* favourites = SceneObject::Create("TabFavourite", o);
    fp->tabFavoriteSongs = favourites;
    // Switched off by hand so that the later check proves the selection turned it on.
    favourites->SetActive(false);
    GameStatic::setFavoriteSong("s1", 1);
    list->PrepareSongs();
    fp->selectListSong(ListSongController::FAVOURITE_SONGS);
    EXPECT_EQ(Ids(list->listSongs), std::vector<std::string>{"s1"});
    EXPECT_TRUE(favourites->activeSelf());
    // The emptied list works as a marker: a second load of the favourites would put s1 back.
    list->listSongs.clear();
    fp->selectListSong(ListSongController::FAVOURITE_SONGS);
    EXPECT_TRUE(list->listSongs.empty()) << "the selected tab is not loaded again";
    fp->selectListSong(ListSongController::ALL_SONGS);
    EXPECT_EQ(list->listSongs.size(), 3u);
    EXPECT_TRUE(favourites->activeSelf()) << "all songs leave the favourites header on";
}

TEST_F(FreePlayTabsTest, UnlockedSongsArePresentedOneAfterAnotherAndUnknownIdsDropped) {
    Context(NamedSongs(3));
    SceneObject* o = SceneObject::Create("FreePlay");
    auto* fp = o->AddComponent<FreePlayController>();
    SceneObject* screen = SceneObject::Create("UnlockScreen", o);
    screen->SetActive(false);
    fp->unlockSongScreen = screen;
    fp->unlockSongUI = SceneObject::Create("UnlockCell", screen)->AddComponent<SongUI>();
    // A queue taken from the front. Showing s1 removes it, and each hide then handles one more id.
    fp->unlockSongList = {"s1", "gone", "s2"};
    fp->checkAndShowUnlockSong();
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(fp->unlockSongUI->songID, "s1");
    EXPECT_EQ(screen->transform()->localScale(), glm::vec3(0.0f)) << "the screen grows from nothing";
    // Eight frames of 0.1 s give the screen 0.8 s, enough to finish growing to full size.
    for (int i = 0; i < 8; ++i) h.Step(1, 0.1f);
    EXPECT_EQ(screen->transform()->localScale(), glm::vec3(1.0f));

    fp->hideUnlockSongScreen();   // "gone" is not in the mode list: dropped, nothing shown
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(fp->unlockSongList, std::vector<std::string>{"s2"});
    // The screen is already hidden here. The call is still needed to reach s2, because a hide that
    // meets an unknown id drops it and does not go on to the next.
    fp->hideUnlockSongScreen();
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_EQ(fp->unlockSongID, "s2");
    // With the queue empty the hide also clears unlockSongID, so no old id is left behind.
    fp->hideUnlockSongScreen();
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_TRUE(fp->unlockSongID.empty());
}

}  // namespace
}  // namespace nf::test
