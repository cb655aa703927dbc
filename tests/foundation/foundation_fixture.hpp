#pragma once
// Each test gets its own preferences database and data folder, and starts from a fresh
// process state (built-in constants, no play context, fresh run-only flags).
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/process_state.hpp"
#include "engine/store/files.hpp"
#include "engine/store/prefs.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/game_static.hpp"
#include "foundation/player_profile_prefs.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/list_song_controller.hpp"

namespace nf::test {

class FoundationTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::filesystem::path data;

    void SetUp() override {
        static std::atomic<int> counter{0};
        const char* tmp = std::getenv("NF_TEST_TMP");
        std::filesystem::path base = tmp && *tmp ? std::filesystem::path(tmp) : std::filesystem::temp_directory_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = base / ("foundation_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" +
                      info->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        data = dir / "data";
        std::filesystem::create_directories(data);
        ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite"));
        files::SetPersistentDataPath(data);
        ProcessState::ResetAll();
    }

    void TearDown() override {
        PlayerPrefs::Close();
        ProcessState::ResetAll();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A play context whose list holds songs with these ids.
    static LevelController& ContextWithSongs(std::initializer_list<const char*> ids) {
        LevelController& context = LevelController::Create();
        for (const char* id : ids) {
            Song s;
            s.id = id;
            context.listSong.push_back(s);
        }
        return context;
    }
};

}  // namespace nf::test
