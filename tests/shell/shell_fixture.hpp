#pragma once
// The shell's screens headless: each test gets its own preferences and data folder, the
// whole game registered, and a play context over the packaged song (story week 0) plus, when
// asked, a song delivered in a week pack (story week 1).
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/harness.hpp"
#include "engine/core/process_state.hpp"
#include "engine/core/scene.hpp"
#include "engine/store/files.hpp"
#include "engine/store/prefs.hpp"
#include "foundation/level_controller.hpp"
#include "shell/loading_overlays.hpp"
#include "music/song_catalog.hpp"
#include "shell/game_app.hpp"
#include "support/test_dirs.hpp"
#include "support/zip_writer.hpp"

namespace nf::test {

inline constexpr const char* kPackSongId = "pack_song";
inline constexpr const char* kPackWeekId = "week-pack";

// Whether the scene loading screen is up.
inline bool SceneLoadingShown() {
    shell::SceneLoading* loading = shell::SceneLoading::Current();
    return loading && loading->isShown();
}

class ShellTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::unique_ptr<HeadlessHarness> h;

    void SetUp() override {
        static std::atomic<int> counter{0};
        dir = FreshProcessTmpDir("shell_" + std::to_string(counter++));
        std::filesystem::create_directories(dir / "data");
        ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite"));
        game::RegisterAll();
        h = std::make_unique<HeadlessHarness>();
        files::SetPersistentDataPath(dir / "data");
    }

    void TearDown() override {
        h.reset();
        PlayerPrefs::Close();
        ProcessState::ResetAll();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A play context over the packaged song and a pack-delivered copy, story weeks 0 and 1
    // once the context has numbered them.
    LevelController& Context() {
        std::optional<Song> packaged = music::FindPackagedSong("first_light");
        EXPECT_TRUE(packaged.has_value());
        Song built = packaged.value_or(Song{});
        built.week = 1;
        built.isFreePlayOnly = false;  // a story song here
        Song delivered = built;
        delivered.id = kPackSongId;
        delivered.week = 2;
        delivered.weekId = kPackWeekId;
        delivered.isIncludeInBuild = false;
        SongData data;
        data.listSong = {built, delivered};
        return LevelController::Create(data);
    }

    // A second start of the game: the run-only state goes, the preferences stay.
    void Restart() {
        h.reset();
        ProcessState::ResetAll();
        h = std::make_unique<HeadlessHarness>();
        files::SetPersistentDataPath(dir / "data");
    }

    // Steps until the active scene is `name` (at most `frames`).
    bool StepUntilScene(const std::string& name, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            if (SceneManager::activeSceneName() == name) return true;
            h->Step();
        }
        return SceneManager::activeSceneName() == name;
    }
    // Steps until the loading overlay has hidden (at most `frames`).
    bool StepUntilOverlayHidden(int frames = 1200) {
        for (int i = 0; i < frames && SceneLoadingShown(); ++i) h->Step();
        return !SceneLoadingShown();
    }
};

}  // namespace nf::test
