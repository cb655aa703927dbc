/*
 * Builds the week tab records and runs the free-play scene's tabs and unlock screen. Tab changes
 * pass through selectListSong, which remembers the choice, sets the headers and leaves the loading
 * to ListSongController. Unlocks form a cycle: checkAndShowUnlockSong presents one song and keeps
 * its id in unlockSongID, and hideUnlockSongScreen clears that id and asks for the next. Scene
 * references are looked up before use, so a scene without some of them still works.
 */
#include "progression/free_play_controller.hpp"

#include "engine/core/log.hpp"
#include "engine/tween/tween_shortcuts.hpp"
#include "foundation/game_static.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/shell_port.hpp"
#include "progression/list_song_controller.hpp"
#include "progression/song_ui.hpp"

namespace nf {

namespace {

void SetOn(const Handle<SceneObject>& tab, bool on) {
    if (SceneObject* o = tab.get()) o->SetActive(on);
}

}  // namespace

std::vector<WeekInfo> GetWeekInfos() {
    std::vector<WeekInfo> out;
    const LevelController* lc = LevelController::ins();
    if (!lc) return out;
    const int last = lc->GetMaxWeekLocal();
    for (int w = 0; w <= last; ++w) {
        const std::vector<Song> songs = lc->GetWeekSong(w);
        // Weeks without songs leave no placeholder, so a position in the result is not a week
        // number. With songs in weeks 0, 1 and 3, index 2 holds week 3; use WeekInfo::week
        // instead.
        if (songs.empty()) continue;
        const Song& first = songs.front();
        out.push_back({first.week, first.weekId, first.singer, first.opCharacterIcon});
    }
    return out;
}

void FreePlayController::Start() {
    // The mode is set before the tab is opened because the list takes its songs from the play
    // context.
    if (LevelController* lc = LevelController::ins()) lc->SetGameMode(gameMode);
    selectListSong(headerTabDefault);
    ShellPort::EndSceneLoading();
}

void FreePlayController::selectListSong(int tab) {
    // selectedTab starts at -1, so the default tab opened by Start gets past this check.
    if (tab == selectedTab) return;
    selectedTab = tab;
    ListSongController* list = listSongController.get();
    auto load = [&](int t) {
        if (list) list->loadListSong(t, true);
    };
    switch (tab) {
        case ListSongController::ALL_SONGS: load(tab); break;   // the headers stay as they are
        // This tab and the next two light their own header and switch off the other three.
        case ListSongController::FAVOURITE_SONGS:
            SetOn(tabAllSongs, false);
            SetOn(tabFavoriteSongs, true);
            SetOn(tabYoutubeSongs, false);
            load(tab);
            SetOn(tabNewsSongs, false);
            break;
        case ListSongController::YOUTUBE_SONGS:
            SetOn(tabAllSongs, false);
            SetOn(tabFavoriteSongs, false);
            SetOn(tabNewsSongs, false);
            SetOn(tabYoutubeSongs, true);
            load(tab);
            break;
        case ListSongController::NEWS_SONGS:
            SetOn(tabAllSongs, false);
            SetOn(tabFavoriteSongs, false);
            SetOn(tabYoutubeSongs, false);
            SetOn(tabNewsSongs, true);
            load(tab);
            break;
        default: break;
    }
}

void FreePlayController::checkAndShowUnlockSong() {
    Debug::Log("unlockSongID :: " + unlockSongID);
    // A pending id is not cleared here, so repeated calls show the same song until
    // hideUnlockSongScreen runs.
    if (!unlockSongID.empty()) {
        if (std::optional<Song> song = ListSongController::getSongByID(unlockSongID)) ShowUnlockScreen(*song);
        return;
    }
    if (unlockSongList.empty()) return;
    const std::string id = unlockSongList.front();
    unlockSongList.erase(unlockSongList.begin());
    if (std::optional<Song> song = GameStatic::getSongByID(id)) {
        // Makes this song the pending one. With a list of a and b, a further call shows a again,
        // and b waits until the screen is closed.
        unlockSongID = id;
        ShowUnlockScreen(*song);
    }
}

void FreePlayController::ShowUnlockScreen(const Song& song) {
    if (SongUI* cell = unlockSongUI.get()) cell->updateInfo(song);
    SceneObject* screen = unlockSongScreen.get();
    if (!screen) return;
    screen->SetActive(true);
    // Starts from zero size so that the tween below has something to grow from; without this, a
    // screen shown earlier would already be at full scale.
    screen->transform()->SetLocalScale(glm::vec3(0.0f));
    tw::Scale(screen->transform(), 1.0f, kUnlockScreenGrowSeconds);
}

void FreePlayController::hideUnlockSongScreen() {
    if (SceneObject* screen = unlockSongScreen.get()) screen->SetActive(false);
    // Must come before the next call, which would otherwise find the old id and present the same
    // song again.
    unlockSongID.clear();
    checkAndShowUnlockSong();
}

// gameMode and selectedTab are not visited, so they keep the values given in code.
void FreePlayController::VisitFields(FieldVisitor& v, FreePlayController& self) {
    v.field("listSongController", self.listSongController);
    v.field("tabAllSongs", self.tabAllSongs);
    v.field("tabNewsSongs", self.tabNewsSongs);
    v.field("tabFavoriteSongs", self.tabFavoriteSongs);
    v.field("tabYoutubeSongs", self.tabYoutubeSongs);
    v.field("headerTabDefault", self.headerTabDefault);
    v.field("unlockSongScreen", self.unlockSongScreen);
    v.field("unlockSongUI", self.unlockSongUI);
    v.field("unlockSongID", self.unlockSongID);
    v.field("unlockSongList", self.unlockSongList);
}

}  // namespace nf
