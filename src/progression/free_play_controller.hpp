#pragma once
// The free-play scene's controller: puts the play context into the scene's mode, opens the
// default tab, and switches the fixed tab headers; plus the week tabs' records.
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "foundation/game_mode.hpp"

namespace nf {

class ListSongController;

// One week tab of the free-play bar.
struct WeekInfo {
    int week = 0;
    std::string weekId;
    std::string weekName;
    std::string iconOP;
};

// A week tab for each week from 0 to the last local week that has songs, named by the
// singer of its first song.
std::vector<WeekInfo> GetWeekInfos();

class FreePlayController : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "FreePlayController";
    Handle<ListSongController> listSongController;
    Handle<SceneObject> tabAllSongs, tabNewsSongs, tabFavoriteSongs, tabYoutubeSongs;
    GameMode gameMode = GameMode::FreePlay;
    int headerTabDefault = 1;
    int selectedTab = -1;

    // Shows a tab; the tab already selected is not loaded again.
    void selectListSong(int tab);

    static void VisitFields(FieldVisitor& v, FreePlayController& self);

protected:
    void Start() override;
};

}  // namespace nf
