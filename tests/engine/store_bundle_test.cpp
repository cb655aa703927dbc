/*
 * Builds small zip archives on disk with libzip and checks what AssetBundle does with them:
 * listing, reading, refusing and unloading. The fixture gives each test its own folder, makeZip
 * writes an archive there, and patchDeclaredSize can then falsify an entry's size in the finished
 * file. The tests open the result with AssetBundle::Open, one of them with its own limits, and
 * compare entries and captured log text. A patch has to come after makeZip has closed the archive
 * and before Open reads it.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/store/bundle.hpp"

namespace fs = std::filesystem;
using nf::AssetBundle;
using nf::BundleLimits;

namespace {

class BundleTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("NF_TEST_TMP");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // An unset or empty NF_TEST_TMP falls back to the system's temporary folder. The process
        // id keeps parallel runs of the same test apart.
        dir_ = fs::path(base && *base ? base : fs::temp_directory_path().string()) /
               ("bundle_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left behind.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The error_code overload does not throw, so a failed cleanup does not fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Writes a zip with the given entries; a name ending in '/' becomes a folder entry.
    fs::path makeZip(const std::string& file, const std::vector<std::pair<std::string, std::string>>& entries,
                     bool compress = true) {
        fs::path path = dir_ / file;
        int err = 0;
        zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        EXPECT_NE(z, nullptr);
        // libzip reads the buffers only at close; entries outlives that.
        for (const auto& [name, data] : entries) {
            if (!name.empty() && name.back() == '/') {
                EXPECT_GE(zip_dir_add(z, name.c_str(), ZIP_FL_ENC_UTF_8), 0) << name;
                continue;
            }
            // The last argument, 0, leaves the buffer owned by `entries`; libzip does not free it.
            zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
            // With the overwrite flag a repeated name replaces the earlier entry instead of
            // failing.
            zip_int64_t idx = zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            EXPECT_GE(idx, 0) << name << ": " << zip_strerror(z);
            if (idx >= 0) zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
        }
        // The archive is written to disk here; until this call the entries are only queued.
        EXPECT_EQ(zip_close(z), 0);
        return path;
    }

    // Rewrites the uncompressed size that the local and central headers give for one entry.
    static void patchDeclaredSize(const fs::path& path, const std::string& name, uint32_t size) {
        std::ifstream in(path, std::ios::binary);
        std::vector<char> b((std::istreambuf_iterator<char>(in)), {});
        in.close();
        // Zip fields are little-endian: the bytes 08 00 read as 8. The casts to uint8_t stop a
        // char above 0x7f from being sign-extended.
        auto u16 = [&](size_t at) { return static_cast<size_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8); };
        auto put32 = [&](size_t at, uint32_t v) {
            // Lowest byte first: 0x7ffffff0 is stored as f0 ff ff 7f.
            for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
        };
        int patched = 0;
        // 46 is the fixed length of a central header, so the bound keeps the fixed fields of both
        // header kinds inside the buffer.
        for (size_t i = 0; i + 46 < b.size(); ++i) {
            if (b[i] != 'P' || b[i + 1] != 'K') continue;
            // A local header is "PK" 3 4 with the size at 22, the name length at 26 and the name
            // at 30. A central header is "PK" 1 2 with these at 24, 28 and 46.
            if (b[i + 2] == 3 && b[i + 3] == 4 && std::string(&b[i + 30], u16(i + 26)) == name) {
                put32(i + 22, size);
                ++patched;
            } else if (b[i + 2] == 1 && b[i + 3] == 2 && std::string(&b[i + 46], u16(i + 28)) == name) {
                put32(i + 24, size);
                ++patched;
            }
        }
        // One local and one central header must match. Otherwise the function returns here, before
        // the file is rewritten.
        ASSERT_EQ(patched, 2) << name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the caller can open the file at once.
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(b.data(), static_cast<std::streamsize>(b.size()));
    }

    fs::path dir_;
};

TEST_F(BundleTest, ListsAndReadsEntriesInPlace) {
    // The explicit length keeps the zero bytes, which would otherwise end the string at once.
    std::string binary("\x00\x01\x02\xff\x00", 5);
    std::string big;
    // A repeating run of seven letters deflates to far less than 100000 bytes, so the read has to
    // go by the uncompressed size.
    for (int i = 0; i < 100000; ++i) big += static_cast<char>('a' + i % 7);
    auto path = makeZip("good.zip", {{"templates/", ""},
                                     {"templates/menu.json", "{\"name\":\"Menu\"}"},
                                     {"bin/raw.dat", binary},
                                     {"empty.txt", ""},
                                     {"big.txt", big}});
    auto bundle = AssetBundle::Open(path);
    ASSERT_NE(bundle, nullptr);
    // Names come in archive order, and the folder entry "templates/" is left out.
    EXPECT_EQ(bundle->EntryNames(),
              (std::vector<std::string>{"templates/menu.json", "bin/raw.dat", "empty.txt", "big.txt"}));
    EXPECT_EQ(*bundle->ReadText("templates/menu.json"), "{\"name\":\"Menu\"}");
    auto bytes = bundle->ReadBytes("bin/raw.dat");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), binary);
    // An empty entry yields a present, empty value, unlike the missing entry below.
    EXPECT_EQ(*bundle->ReadText("empty.txt"), "");
    EXPECT_EQ(*bundle->ReadText("big.txt"), big);
    EXPECT_EQ(bundle->EntrySize("big.txt"), 100000u);
    EXPECT_FALSE(bundle->Contains("templates/"));

    nf::LogCapture log;
    EXPECT_FALSE(bundle->ReadText("missing.json"));
    EXPECT_TRUE(log.contains("no entry \"missing.json\""));
}

TEST_F(BundleTest, HostileEntriesAreRefusedAndTheRestStaysUsable) {
    auto path = makeZip("hostile.zip", {{"../evil", "x"},
                                        {"/abs", "x"},
                                        {"a/../../up", "x"},
                                        {"c:/drive", "x"},
                                        {"back\\slash", "x"},
                                        {"huge.bin", "declared far larger than it is"},
                                        {"ok.txt", "fine"}});
    // 0x7ffffff0 is 2147483632, the number expected in the log, while the entry really holds 30
    // bytes.
    patchDeclaredSize(path, "huge.bin", 0x7ffffff0u);
    // Capturing starts before Open so that refusals logged while the bundle opens are seen too.
    nf::LogCapture log;
    auto bundle = AssetBundle::Open(path);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->EntryNames(), (std::vector<std::string>{"ok.txt"}));
    for (const char* name : {"../evil", "/abs", "a/../../up", "c:/drive", "back\\slash", "huge.bin"}) {
        EXPECT_FALSE(bundle->Contains(name)) << name;
        EXPECT_FALSE(bundle->ReadBytes(name)) << name;
        EXPECT_TRUE(log.contains(std::string("\"") + name + "\"")) << name;
    }
    EXPECT_TRUE(log.contains("refused entry \"huge.bin\": 2147483632 bytes"));
    EXPECT_EQ(*bundle->ReadText("ok.txt"), "fine");
}

TEST_F(BundleTest, CountAndTotalSizeCapsRefuseTheWholeBundle) {
    auto four = makeZip("four.zip", {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}});
    auto sized = makeZip("sized.zip", {{"a", std::string(60, 'a')}, {"b", std::string(60, 'b')}});
    struct Case {
        fs::path file;
        BundleLimits limits;
        bool opens;
        std::vector<std::string> names;
    };
    // The limits are, in order, bytes per entry, number of entries and total bytes. The last two
    // are inclusive: four entries pass a cap of 4 and fail 3; 60 + 60 bytes pass 120 and fail 119.
    // Breaking either refuses the bundle, while breaking the entry cap drops just that entry.
    const Case cases[] = {
        {four, {256u << 20, 4, 1u << 30}, true, {"a", "b", "c", "d"}},
        {four, {256u << 20, 3, 1u << 30}, false, {}},
        {sized, {256u << 20, 10, 120}, true, {"a", "b"}},
        {sized, {256u << 20, 10, 119}, false, {}},
        {sized, {59, 10, 1u << 30}, true, {}},  // each entry over the entry cap: skipped, bundle opens
    };
    for (const auto& c : cases) {
        nf::LogCapture log;
        auto bundle = AssetBundle::Open(c.file, c.limits);
        ASSERT_EQ(bundle != nullptr, c.opens) << c.file << " " << c.limits.maxEntries << " " << c.limits.maxTotalSize;
        if (bundle) EXPECT_EQ(bundle->EntryNames(), c.names);
        else EXPECT_TRUE(log.contains("refused:"));
    }
}

TEST_F(BundleTest, DataLongerThanItsHeaderSaysIsRefusedOnRead) {
    auto path = makeZip("liar.zip", {{"liar.txt", std::string(5000, 'z')}, {"ok.txt", "fine"}});
    // The header now says 100 bytes while the data inflates to 5000. Open accepts the entry by its
    // declared size, so the mismatch shows up on reading.
    patchDeclaredSize(path, "liar.txt", 100);
    auto bundle = AssetBundle::Open(path);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->EntrySize("liar.txt"), 100u);
    // Capturing starts after Open, so the message must come from the read.
    nf::LogCapture log;
    EXPECT_FALSE(bundle->ReadBytes("liar.txt"));
    EXPECT_TRUE(log.contains("entry \"liar.txt\" is damaged"));
    EXPECT_EQ(*bundle->ReadText("ok.txt"), "fine");
}

TEST_F(BundleTest, UnloadRunsCallbacksOnceAndStopsReads) {
    auto path = makeZip("u.zip", {{"a.txt", "A"}});
    auto bundle = AssetBundle::Open(path);
    ASSERT_NE(bundle, nullptr);
    int dropped = 0, removed = 0;
    bundle->OnUnload([&] { ++dropped; });
    int id = bundle->OnUnload([&] { ++removed; });
    // Removal goes by the id OnUnload returned; the other callback stays registered.
    bundle->RemoveOnUnload(id);
    bundle->Unload();
    // A second Unload must not run the callbacks again.
    bundle->Unload();
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(removed, 0);
    EXPECT_FALSE(bundle->IsLoaded());
    EXPECT_TRUE(bundle->EntryNames().empty());
    nf::LogCapture log;
    EXPECT_FALSE(bundle->ReadText("a.txt"));
    EXPECT_TRUE(log.contains("after unload"));
    // Destroying a bundle that is already unloaded leaves the count at 1.
    bundle.reset();
    EXPECT_EQ(dropped, 1);

    // Destruction unloads too.
    auto second = AssetBundle::Open(path);
    ASSERT_NE(second, nullptr);
    second->OnUnload([&] { ++dropped; });
    second.reset();
    EXPECT_EQ(dropped, 2);
}

TEST_F(BundleTest, MissingOrNonZipFileIsRefused) {
    { std::ofstream(dir_ / "not.zip") << "plain text, not a zip"; }
    nf::LogCapture log;
    EXPECT_EQ(AssetBundle::Open(dir_ / "not.zip"), nullptr);
    EXPECT_EQ(AssetBundle::Open(dir_ / "absent.zip"), nullptr);
    // One message per refused path, for the text file as well as the absent one.
    EXPECT_EQ(log.count("cannot open"), 2u);
}

}  // namespace
