/*
 * Checks that relative names stay below a root directory when joined to it, and that a repeated
 * atomic write leaves one file with the newest text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/store/files.hpp"
#include "support/test_dirs.hpp"

namespace fs = std::filesystem;
using nf::files::JoinRooted;

TEST(FilesJoinRooted, RefusesEscapesAndAcceptsNestedNames) {
    const fs::path root = "/data/root";
    struct Case {
        const char* rel;
        bool ok;
    };
    // "a/.." and "." name the root itself and are refused like a real escape, while "a/./b" stays
    // inside. Backslashes and drive letters are refused too.
    const Case cases[] = {
        {"MusicData/abc.mp3", true}, {"a/./b", true},      {"", false},
        {"/etc/passwd", false},      {"../x", false},      {"a/../../x", false},
        {"a/..", false},             {"a\\b", false},      {".", false},
        {"c:/x", false},             {"song_01.json", true},
    };
    for (const auto& c : cases) {
        auto out = JoinRooted(root, c.rel);
        EXPECT_EQ(out.has_value(), c.ok) << c.rel;
    }
    EXPECT_EQ(*JoinRooted(root, "MusicData/abc.mp3"), fs::path("/data/root/MusicData/abc.mp3"));
}

TEST(FilesAtomicWrite, ReplacesWholeFileAndLeavesNoTemporary) {
    fs::path dir = nf::test::FreshProcessTmpDir("nf_files");
    fs::path target = dir / "sub" / "save.dat";
    // The "sub" directory is not created by the test, so the write has to make it.
    ASSERT_TRUE(nf::files::WriteFileAtomic(target, "first"));
    ASSERT_TRUE(nf::files::WriteFileAtomic(target, "second!"));
    EXPECT_EQ(*nf::files::ReadFileText(target), "second!");
    int entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(target.parent_path())) ++entries;
    // A temporary file left beside the target would raise the count to 2.
    EXPECT_EQ(entries, 1);
    fs::remove_all(dir);
}
