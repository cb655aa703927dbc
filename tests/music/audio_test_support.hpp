#pragma once
// A headless world with its own preferences file, the game's content folder and the
// engine's audio components, for the audio manager and sound component tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/audio/audio_components.hpp"
#include "engine/core/harness.hpp"
#include "engine/store/files.hpp"
#include "engine/store/prefs.hpp"
#include "music/sound_registration.hpp"
#include "music/test_support.hpp"

namespace audiotest {

class AudioWorld : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = musictest::TempDir("audio");
        nf::files::SetPersistentDataPath(dir_);
        nf::files::SetContentPath(NF_SOURCE_CONTENT_DIR);
        ASSERT_TRUE(nf::PlayerPrefs::Open(dir_ / "prefs.sqlite"));
        nf::RegisterSoundAndStageComponents();
        h_ = std::make_unique<nf::HeadlessHarness>();
    }
    void TearDown() override {
        h_.reset();
        nf::PlayerPrefs::Close();
        std::filesystem::remove_all(dir_);
    }
    // A new run of the game on the same preferences.
    void Restart() {
        h_.reset();
        h_ = std::make_unique<nf::HeadlessHarness>();
    }
    void Step(int frames = 1, float dt = 1.0f / 60.0f) { h_->Step(frames, dt); }
    nf::HeadlessHarness& h() { return *h_; }

    std::filesystem::path dir_;
    std::unique_ptr<nf::HeadlessHarness> h_;
};

}  // namespace audiotest
