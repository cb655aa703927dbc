#pragma once
// Each test gets its own preferences database and data folder, and starts from a fresh
// process state (built-in constants, no play context, fresh run-only flags).
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/process_state.hpp"
#include "engine/store/files.hpp"
#include "engine/store/prefs.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/game_static.hpp"
#include "foundation/player_profile_prefs.hpp"
#include "foundation/known_song_ids.hpp"
#include "support/recording_shell_port.hpp"
#include "support/test_dirs.hpp"
#include "support/test_play_context.hpp"

namespace nf::test {

class FoundationTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::filesystem::path data;
    // What the store asked of the shell (toasts, the loading overlay, the image cache).
    std::optional<RecordingShellPort> shell;

    void SetUp() override {
        static std::atomic<int> counter{0};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = FreshProcessTmpDir("foundation_" + std::to_string(counter++) + "_" + info->name());
        data = dir / "data";
        std::filesystem::create_directories(data);
        ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite"));
        files::SetPersistentDataPath(data);
        ProcessState::ResetAll();
        context_.reset();
        shell.emplace();
    }

    void TearDown() override {
        PlayerPrefs::Close();
        shell.reset();
        context_.reset();
        ProcessState::ResetAll();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A play context whose list holds songs with these ids.
    TestPlayContext& ContextWithSongs(std::initializer_list<const char*> ids) {
        context_ = std::make_unique<TestPlayContext>();
        TestPlayContext& context = *context_;
        for (const char* id : ids) {
            Song s;
            s.id = id;
            context.listSong.push_back(s);
        }
        return context;
    }
    // Drops the play context (the store then sees none).
    void DropContext() { context_.reset(); }

private:
    std::unique_ptr<TestPlayContext> context_;
};

}  // namespace nf::test
