/*
 * Builds songs for a test's list and gives each test its own set of process-wide services:
 * preferences, data folder, headless harness and an in-memory analytics recorder. SetUp opens the
 * storage first and the harness after it; TearDown drops the play context and the harness before
 * it closes the preferences and deletes the folder. A test fills the list through Context, drives
 * the code under test, and reads what was reported through Sent.
 */
#pragma once
// Each activity test gets a fresh process state (through the harness), its own preferences
// database and data folder, and a play context whose list the test fills.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "activity/game_activity_center.hpp"
#include "engine/core/harness.hpp"
#include "engine/store/files.hpp"
#include "engine/store/prefs.hpp"
#include "foundation/level_controller.hpp"
#include "platform/analytics.hpp"
#include "support/test_dirs.hpp"

namespace nf::test {

inline Song MakeSong(const std::string& id, int week, const std::string& singer = "Ondine") {
    Song s;
    s.id = s.fileId = id;
    s.songName = id + " tune";
    s.singer = singer;
    s.week = week;
    s.weekId = "week" + std::to_string(week);
    s.opCharacterIcon = "icons/" + id;
    return s;
}

class ActivityTest : public ::testing::Test {
public:
    std::optional<HeadlessHarness> h;
    std::filesystem::path dir;
    std::shared_ptr<analytics::MemoryRecorder> events;

    void SetUp() override {
        static std::atomic<int> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The counter keeps folder names apart when one test runs SetUp several times in a
        // process, as the filter case table does.
        dir = FreshProcessTmpDir("activity_" + std::to_string(counter++) + "_" + info->name());
        std::filesystem::create_directories(dir / "data");
        ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite"));
        files::SetPersistentDataPath(dir / "data");
        h.emplace();
        events = analytics::Analytics::UseMemoryRecorder();
    }

    void TearDown() override {
        LevelController::Destroy();
        h.reset();
        PlayerPrefs::Close();
        std::error_code ec;
        // The error_code overload reports a failed delete through ec, where the other one would
        // throw out of TearDown.
        std::filesystem::remove_all(dir, ec);
    }

    // A play context whose current list holds `songs`, in this order.
    LevelController& Context(std::vector<Song> songs, GameMode mode = GameMode::StoryMode) {
        // An existing controller is reused, so a second call in one test replaces the mode and the
        // list of the first.
        LevelController& lc = LevelController::ins() ? *LevelController::ins() : LevelController::Create();
        lc.gameMode = mode;
        lc.listSong = std::move(songs);
        return lc;
    }

    size_t Sent(const std::string& designId) const { return events->Count(designId); }
    GameActivityCenter& Bus() { return GameActivityCenter::Instance(); }
};

}  // namespace nf::test
