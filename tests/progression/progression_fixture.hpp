/*
 * Builds the isolated world that the progression tests run in, and the small song catalogues they
 * play through. SetUp gives a test its own folder and preferences file and puts the process-wide
 * state back to its start; TearDown closes the file, resets that state again and deletes the
 * folder. Rows become songs through MakeSong and Catalogue, and Context loads them into a new
 * LevelController in a chosen mode. That controller is also the one the static LevelController
 * functions work on, so a test should finish with one context before it makes the next.
 */
#pragma once
// Each test gets its own preferences database and data folder and starts from the built-in
// constants and a fresh process state; songs are made from (id, week) pairs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "engine/store/files.hpp"
#include "engine/store/prefs.hpp"
#include "foundation/game_constants.hpp"
#include "platform/remote_values.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/player_notice.hpp"
#include "services/ads_manager.hpp"

namespace nf::test {

struct SongRow {
    std::string id;
    int week = 0;
    bool freePlayOnly = false;
    bool noteUp = true;
    std::string singer;
    std::string weekId;

    // The defaults let a test write {"e0", 0} for a song that is open to story and note-up play,
    // with no singer or week id.
    SongRow(std::string id_, int week_, bool freePlayOnly_ = false, bool noteUp_ = true, std::string singer_ = "",
             std::string weekId_ = "")
        : id(std::move(id_)), week(week_), freePlayOnly(freePlayOnly_), noteUp(noteUp_), singer(std::move(singer_)),
          weekId(std::move(weekId_)) {}
};

inline Song MakeSong(const SongRow& row) {
    Song s;
    s.id = row.id;
    s.week = row.week;
    s.isFreePlayOnly = row.freePlayOnly;
    s.hasNoteUpMode = row.noteUp;
    s.singer = row.singer;
    s.weekId = row.weekId;
    return s;
}

// Row order is kept, and it matters: the order of the list decides which song comes next and which
// one ends a week.
inline SongData Catalogue(const std::vector<SongRow>& rows) {
    SongData d;
    for (const SongRow& s : rows) d.listSong.push_back(MakeSong(s));
    return d;
}

inline std::vector<std::string> Ids(const std::vector<Song>& songs) {
    std::vector<std::string> out;
    for (const Song& s : songs) out.push_back(s.id);
    return out;
}

inline std::vector<int> Weeks(const std::vector<Song>& songs) {
    std::vector<int> out;
    for (const Song& s : songs) out.push_back(s.week);
    return out;
}

// Weeks 0..n-1 with two songs each: "w<week>a", "w<week>b"; the singer names the week.
inline std::vector<SongRow> TwoSongWeeks(int n) {
    std::vector<SongRow> out;
    for (int w = 0; w < n; ++w) {
        const std::string week = std::to_string(w);
        out.push_back({"w" + week + "a", w, false, true, "Singer " + week, "week" + week});
        out.push_back({"w" + week + "b", w, false, true, "Singer " + week, "week" + week});
    }
    return out;
}

class ProgressionTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::filesystem::path prefsPath;

    void SetUp() override {
        // The counter separates tests within one process and the process id separates test
        // programs running side by side, as in progression_4711_0 and progression_4711_1.
        static std::atomic<int> counter{0};
        const char* tmp = std::getenv("NF_TEST_TMP");
        // An NF_TEST_TMP that is set but empty counts as not set; the system's temporary folder is
        // used then.
        const std::filesystem::path base = tmp && *tmp ? std::filesystem::path(tmp) : std::filesystem::temp_directory_path();
        dir = base / ("progression_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        // Process ids are reused, so a folder of the same name may be left from a run that ended
        // before its TearDown.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "data");
        prefsPath = dir / "prefs.sqlite";
        ProcessState::ResetAll();
        // A failure here ends SetUp and skips the test body, but TearDown still runs, so it has to
        // cope with a setup that stopped at this point.
        ASSERT_TRUE(PlayerPrefs::Open(prefsPath));
        files::SetPersistentDataPath(dir / "data");
        GameConstants::ResetToDefaults();
        analytics::RemoteValues::Instance().Reset();
        AdsManager::SetInstance(nullptr);
        PlayerNotice::Set(nullptr);
        LevelController::bannerWeekCount = nullptr;
    }

    void TearDown() override {
        PlayerPrefs::Close();
        ProcessState::ResetAll();
        GameConstants::ResetToDefaults();
        analytics::RemoteValues::Instance().Reset();
        AdsManager::SetInstance(nullptr);
        PlayerNotice::Set(nullptr);
        LevelController::bannerWeekCount = nullptr;
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be deleted does
        // not fail the test.
        std::filesystem::remove_all(dir, ec);
    }

    // A context over the catalogue in the given mode (lists built, nothing started).
    static LevelController& Context(const std::vector<SongRow>& rows, GameMode mode = GameMode::FreePlay) {
        LevelController& lc = LevelController::Create();
        lc.songData = Catalogue(rows);
        // The lists are built from songData, so the catalogue has to be in place first; the mode
        // is set once they exist.
        lc.PrepareListSong();
        lc.SetGameMode(mode);
        return lc;
    }
};

// Records the notices the rules give the player.
class RecordingNotice : public PlayerNotice {
public:
    // The test owns both targets, and they have to live for as long as a notice can still be
    // given.
    std::vector<std::string>* toasts;
    int* closes;
    RecordingNotice(std::vector<std::string>* t, int* c) : toasts(t), closes(c) {}
    void ShowToast(const std::string& text) override { toasts->push_back(text); }
    void CloseLoadingOverlay() override { ++*closes; }
};

}  // namespace nf::test
