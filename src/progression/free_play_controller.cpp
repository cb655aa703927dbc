#include "progression/free_play_controller.hpp"

#include "foundation/level_controller.hpp"
#include "foundation/scene_loading.hpp"
#include "progression/list_song_controller.hpp"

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
        if (songs.empty()) continue;
        const Song& first = songs.front();
        out.push_back({first.week, first.weekId, first.singer, first.opCharacterIcon});
    }
    return out;
}

void FreePlayController::Start() {
    if (LevelController* lc = LevelController::ins()) lc->SetGameMode(gameMode);
    selectListSong(headerTabDefault);
    SceneLoading::EndLoading();
}

void FreePlayController::selectListSong(int tab) {
    if (tab == selectedTab) return;
    selectedTab = tab;
    ListSongController* list = listSongController.get();
    auto load = [&](int t) {
        if (list) list->loadListSong(t, true);
    };
    switch (tab) {
        case ListSongController::ALL_SONGS: load(tab); break;   // the headers stay as they are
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

void FreePlayController::VisitFields(FieldVisitor& v, FreePlayController& self) {
    v.field("listSongController", self.listSongController);
    v.field("tabAllSongs", self.tabAllSongs);
    v.field("tabNewsSongs", self.tabNewsSongs);
    v.field("tabFavoriteSongs", self.tabFavoriteSongs);
    v.field("tabYoutubeSongs", self.tabYoutubeSongs);
    v.field("headerTabDefault", self.headerTabDefault);
}

}  // namespace nf
