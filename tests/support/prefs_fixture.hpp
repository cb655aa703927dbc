#pragma once
// A fixture whose test gets its own fresh folder with a preferences database open in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/store/prefs.hpp"
#include "support/test_dirs.hpp"

namespace nf::test {

class FreshPrefsTest : public ::testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = FreshProcessTmpDir(std::string(info->test_suite_name()) + "_" + info->name());
        ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite"));
    }
    void TearDown() override {
        PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

}  // namespace nf::test
