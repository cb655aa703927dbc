/*
 * Exercises file writes, reads, existence checks and deletes against real files in the fixture's
 * temporary tree. The fixture makes `data` the persistent data folder inside `dir`, so a file
 * directly in `dir` exists but lies outside the permitted area. Failure shows as an empty path
 * from writes, false from deletes and no value from reads.
 */
#include <fstream>

#include "engine/core/log.hpp"
#include "foundation/file_writer.hpp"
#include "foundation_fixture.hpp"

namespace nf::test {
namespace {

using FileWriterTest = FoundationTest;

TEST_F(FileWriterTest, WritesCreateTheFolderAndReturnThePathAsGiven) {
    FileWriter w;
    const std::string path = (data / "images" / "new" / "a.png").string();
    LogCapture log;
    EXPECT_EQ(w.WriteTextFile(path, "first"), path);
    EXPECT_TRUE(log.inOrder({path, "Create directory: " + path}));
    EXPECT_TRUE(w.FileExists(path));
    EXPECT_EQ(w.ReadTextFile(path), "first");

    // Replacing: the whole content is new; the result is the argument, not its absolute form.
    EXPECT_EQ(w.WriteTextFile(path, "2"), path);
    EXPECT_EQ(w.ReadTextFile(path), "2");
    const std::string relative = "images/rel.txt";
    EXPECT_EQ(w.WriteTextFile(relative, "r"), relative);
    EXPECT_EQ(w.ReadTextFile((data / relative).string()), "r");

    // Bytes, also an empty array.
    const std::string bin = (data / "b.bin").string();
    const std::vector<uint8_t> bytes{0, 1, 2, 255};
    EXPECT_EQ(w.WriteBytesFile(bin, bytes), bin);
    EXPECT_EQ(w.ReadBytesFile(bin), bytes);
    // An empty file must read back as a present, empty array, which differs from the no-value
    // result of a deleted file below.
    EXPECT_EQ(w.WriteBytesFile(bin, std::vector<uint8_t>{}), bin);
    EXPECT_EQ(w.ReadBytesFile(bin), std::vector<uint8_t>{});
    EXPECT_TRUE(w.FileExists(bin));

    EXPECT_TRUE(w.DeleteFile(bin));
    EXPECT_FALSE(w.FileExists(bin));
    EXPECT_FALSE(w.ReadBytesFile(bin));  // a missing file reads as none
}

TEST_F(FileWriterTest, AFolderThatCannotBeCreatedGivesAnEmptyResult) {
    FileWriter w;
    // The temporary stream closes at the end of this statement, so a regular file already occupies
    // the folder's name when the write starts.
    std::ofstream(data / "blocker") << "a file where a folder should be";
    LogCapture log;
    // The placeholder proves that the empty result was assigned by the call.
    std::string result = "unset";
    EXPECT_NO_THROW(result = w.WriteTextFile((data / "blocker" / "sub" / "x.png").string(), "x"));
    EXPECT_EQ(result, "");
    EXPECT_TRUE(log.contains("FileWriter: cannot create the folder of"));
}

TEST_F(FileWriterTest, PathsOutsideTheDataFolderAreRefused) {
    FileWriter w;
    // This file really exists, so the refusals below come from its location and not from absence.
    std::ofstream(dir / "outside.txt") << "secret";
    const std::string cases[] = {
        (dir / "outside.txt").string(),
        (data / ".." / "outside.txt").string(),
        "../outside.txt",
        "/etc/passwd",
        data.string() + "x/evil.txt",  // a sibling folder whose name starts like the data folder
        "",
    };
    for (const auto& p : cases) {
        EXPECT_FALSE(w.FileExists(p)) << p;
        EXPECT_FALSE(w.ReadTextFile(p)) << p;
        EXPECT_FALSE(w.ReadBytesFile(p)) << p;
        EXPECT_EQ(w.WriteTextFile(p, "x"), "") << p;
        EXPECT_FALSE(w.DeleteFile(p)) << p;
    }
    // A refused write must not leave the sibling folder behind either.
    EXPECT_FALSE(std::filesystem::exists(data.string() + "x"));
    std::ifstream in(dir / "outside.txt");
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "secret");
}

}  // namespace
}  // namespace nf::test
