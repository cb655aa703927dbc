#pragma once
// The free-play scene's controller: puts the play context into the scene's mode, opens the
// default tab, switches the fixed tab headers and presents newly unlocked songs one after
// another on its unlock screen; plus the week tabs' records.
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "foundation/game_mode.hpp"
#include "foundation/song.hpp"

namespace nf {

class ListSongController;
class SongUI;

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
    static constexpr float kUnlockScreenGrowSeconds = 0.5f;
    Handle<ListSongController> listSongController;
    Handle<SceneObject> unlockSongScreen;
    Handle<SongUI> unlockSongUI;                 // the cell that shows the unlocked song
    std::string unlockSongID;
    std::vector<std::string> unlockSongList;     // ids still to present, first first
    Handle<SceneObject> tabAllSongs, tabNewsSongs, tabFavoriteSongs, tabYoutubeSongs;
    GameMode gameMode = GameMode::FreePlay;
    int headerTabDefault = 1;
    int selectedTab = -1;

    // Shows a tab; the tab already selected is not loaded again.
    void selectListSong(int tab);
    // Presents the pending song (unlockSongID, else the first id of unlockSongList, which is
    // then dropped whether the mode list holds it or not).
    void checkAndShowUnlockSong();
    // Closes the unlock screen and presents the next pending song.
    void hideUnlockSongScreen();

    static void VisitFields(FieldVisitor& v, FreePlayController& self);

protected:
    void Start() override;

private:
    void ShowUnlockScreen(const Song& song);
};

}  // namespace nf
