#pragma once
// Each shell test gets its own preferences database, a fresh process state and a headless
// engine; helpers build the small widget trees the components act on.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "engine/core/harness.hpp"
#include "engine/core/process_state.hpp"
#include "engine/store/files.hpp"
#include "engine/store/prefs.hpp"
#include "platform/services.hpp"
#include "support/test_dirs.hpp"

namespace nf::test {

class ShellWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir = FreshProcessTmpDir("shell_" + std::to_string(counter++));
        std::filesystem::create_directories(dir / "data");
        ProcessState::ResetAll();
        ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite"));
        files::SetPersistentDataPath(dir / "data");
        oldContent_ = files::ContentPath();
        files::SetContentPath(NF_SOURCE_CONTENT_DIR);
        fakes = platform::Services::UseFakes();
        h = std::make_unique<HeadlessHarness>();
    }
    void TearDown() override {
        h.reset();
        ProcessState::ResetAll();
        platform::Services::UseDesktop();
        PlayerPrefs::Close();
        files::SetContentPath(oldContent_);
        std::filesystem::remove_all(dir);
    }
    // Closes and opens the preferences store again, as a restart of the game does.
    void Restart() {
        PlayerPrefs::Close();
        ProcessState::ResetAll();
        ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite"));
    }

    std::filesystem::path dir;
    std::filesystem::path oldContent_;
    platform::RecordingServices fakes;
    std::unique_ptr<HeadlessHarness> h;
};

}  // namespace nf::test
