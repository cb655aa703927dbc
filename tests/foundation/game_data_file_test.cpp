/*
 * Tests saving and loading typed lists, both through the file layer and directly on the binary
 * .NET serialization streams it stores. A small builder assembles streams record by record, so the
 * reader can be tried on valid layouts the writer does not produce and on streams with a single
 * inconsistency. Cut, random and altered input then checks that loading gives no value or a
 * plausible list. Seed files checked in separately guard against reader and writer agreeing on the
 * same mistake, and a last test covers the best score kept in the preferences.
 */
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

#include "engine/core/log.hpp"
#include "foundation/game_data_file.hpp"
#include "foundation/nrbf.hpp"
#include "foundation_fixture.hpp"

namespace nf::test {
namespace {

using GameDataFileTest = FoundationTest;
using Bytes = std::vector<uint8_t>;
using Strings = std::vector<std::string>;

// This name is exactly 127 characters, the most that a one-byte length prefix can express in this
// format. Build::lps depends on that, since a longer text would need a prefix of several bytes.
const char* kStringList =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";

// Builds streams byte by byte, the way the .NET serializer lays them out.
struct Build {
    // Each method appends and returns the builder itself, so calls chain in stream order. Taking b
    // at the end of a chain copies the bytes out before the temporary builder is destroyed.
    Bytes b;
    Build& u8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    // Copies the bytes in host order. The stream is little-endian, so the tests assume a
    // little-endian machine.
    Build& i32(int32_t v) {
        uint8_t x[4];
        std::memcpy(x, &v, 4);
        b.insert(b.end(), x, x + 4);
        return *this;
    }
    Build& lps(std::string_view s) {
        u8(static_cast<uint8_t>(s.size()));  // short texts only
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // The first number is the id of the root object, 1, which is the id listClass gives to the
    // list. The final pair is the format version, 1.0; the "wrong version" case below changes it
    // to 2.0.
    Build& header() { return u8(0).i32(1).i32(-1).i32(1).i32(0); }
    // Writes the list object with its three fields. The items are not stored inline: the 9 and the
    // 2 refer to an object with id 2, so an array record with that id has to follow. Size and
    // version are stored directly. An itemsType of 7 marks an array of primitives and needs one
    // more byte for the element type.
    Build& listClass(const char* name, int32_t size, uint8_t itemsType = 6, int32_t version = 7) {
        u8(4).i32(1).lps(name).i32(3).lps("_items").lps("_size").lps("_version");
        u8(itemsType).u8(0).u8(0);
        if (itemsType == 7) u8(11);
        return u8(8).u8(8).u8(9).i32(2).i32(size).i32(version);
    }
};

Bytes Write(const Strings& s) { return nrbf::WriteStringList(s); }

void WriteRaw(const std::filesystem::path& p, const Bytes& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(GameDataFileTest, SavesAndLoadsWholeLists) {
    auto& file = GameDataFile::Instance();
    // A file that was never saved gives no value, unlike the saved empty list further down, which
    // loads as an empty list.
    EXPECT_FALSE(file.LoadDataFile<Strings>("list_new_songs_from_server"));

    ASSERT_TRUE(file.SaveDataFile(Strings{"s1", "s2", "s3"}, "list_new_songs_from_server"));
    ASSERT_TRUE(file.SaveDataFile(Strings{"only"}, "list_new_songs_from_server"));
    EXPECT_EQ(file.LoadDataFile<Strings>("list_new_songs_from_server"), (Strings{"only"}));

    // The beat recorder's list of beat times, and an empty list.
    ASSERT_TRUE(file.SaveDataFile(std::vector<float>{0.5f, 1.25f, 2.0f}, "song-7"));
    EXPECT_EQ(file.LoadDataFile<std::vector<float>>("song-7"), (std::vector<float>{0.5f, 1.25f, 2.0f}));
    ASSERT_TRUE(file.SaveDataFile(std::vector<float>{}, "song-7"));
    EXPECT_EQ(file.LoadDataFile<std::vector<float>>("song-7"), (std::vector<float>{}));
    EXPECT_TRUE(std::filesystem::exists(data / "song-7.dat"));

    // No name: gamedata.dat. Texts keep every byte.
    ASSERT_TRUE(file.SaveDataFile(Strings{"", "ünïcode", std::string(300, 'x')}));
    EXPECT_TRUE(std::filesystem::exists(data / "gamedata.dat"));
    // The 300-character text exceeds the 127 that fit in a one-byte length, so it exercises the
    // longer prefix in both writer and reader.
    EXPECT_EQ(file.LoadDataFile<Strings>(), (Strings{"", "ünïcode", std::string(300, 'x')}));
}

TEST_F(GameDataFileTest, AFileOfAnotherTypeLoadsAsNone) {
    auto& file = GameDataFile::Instance();
    ASSERT_TRUE(file.SaveDataFile(std::vector<float>{1.0f}, "mixed"));
    EXPECT_FALSE(file.LoadDataFile<Strings>("mixed"));
    ASSERT_TRUE(file.SaveDataFile(Strings{"a"}, "mixed"));
    EXPECT_FALSE(file.LoadDataFile<std::vector<float>>("mixed"));
    // The file is still readable as its own type after the refused load above.
    EXPECT_TRUE(file.LoadDataFile<Strings>("mixed"));
}

TEST_F(GameDataFileTest, UnsafeNamesAreRefused) {
    auto& file = GameDataFile::Instance();
    LogCapture log;
    // Names must stay a single plain file name: separators of either kind, a leading dot and
    // spaces are all refused, on loading as well as on saving.
    for (const char* name : {"../escape", "a/b", "/abs", ".hidden", "x\\y", "sp ace"}) {
        EXPECT_FALSE(file.SaveDataFile(Strings{"a"}, name)) << name;
        EXPECT_FALSE(file.LoadDataFile<Strings>(name)) << name;
    }
    EXPECT_TRUE(log.contains("GameDataFile: refused to save under the name \"../escape\""));
    // This is where "../escape" would land if it were simply joined to the data folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "escape.dat"));
}

TEST_F(GameDataFileTest, ReadsStreamsShapedLikeTheDotNetSerializer) {
    // Capacity 4 with one item: the spare slots are a run of nulls.
    Bytes one = Build().header().listClass(kStringList, 1).u8(0x11).i32(2).i32(4).u8(6).i32(3).lps("a").u8(0x0D).u8(3).u8(0x0B).b;
    // The array has four slots: one string and a run of three nulls (0x0D, 3). The list size of 1
    // decides the result, so the spare slots do not turn into empty texts.
    EXPECT_EQ(nrbf::ReadStringList(one), (Strings{"a"}));

    // The same string object twice: the second is a reference to the first.
    Bytes twice = Build().header().listClass(kStringList, 2).u8(0x11).i32(2).i32(2).u8(6).i32(3).lps("x").u8(9).i32(3).u8(0x0B).b;
    // The second slot is record 9 with id 3, the id the string "x" was given just before.
    EXPECT_EQ(nrbf::ReadStringList(twice), (Strings{"x", "x"}));

    // A null entry reads as an empty text; other mscorlib versions are the same class.
    std::string v2 = "System.Collections.Generic.List`1[[System.String, mscorlib, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
    Bytes withNull = Build().header().listClass(v2.c_str(), 2).u8(0x11).i32(2).i32(2).u8(0x0A).u8(6).i32(3).lps("b").u8(0x0B).b;
    EXPECT_EQ(nrbf::ReadStringList(withNull), (Strings{"", "b"}));

    // Bytes of an older, longer file after the end of the graph are never read.
    Bytes longer = Write({"new"});
    Bytes old = Write({"old1", "old2", "old3"});
    // Appends only the part of the old stream beyond the new one's length, as if the new file had
    // been written over the old without truncating it. The old stream must be the longer one for
    // this range to be valid.
    longer.insert(longer.end(), old.begin() + static_cast<long>(longer.size()), old.end());
    EXPECT_EQ(nrbf::ReadStringList(longer), (Strings{"new"}));

    // Our own output has the serializer's layout.
    Bytes ours = Write({"a"});
    Bytes expected = Build().header().listClass(kStringList, 1, 6, /*version=*/1).b;
    // The array length is 1 for one item, so our writer leaves no spare capacity and needs no null
    // run.
    expected.insert(expected.end(), {0x11, 2, 0, 0, 0, 1, 0, 0, 0, 6, 3, 0, 0, 0, 1, 'a', 0x0B});
    EXPECT_EQ(ours, expected);
}

TEST_F(GameDataFileTest, RefusesEveryOtherRecordAndInconsistency) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const std::string intList = "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
    const std::string evil = std::string(kStringList) + "[[Evil.Type, evil]]";
    // The streams cover structure, ids and sizes. For instance, "size beyond array" claims 3 items
    // in 1 slot, "duplicate id" gives the string the list's own id 1, "nulls past the end" puts a
    // run of 3 into 2 slots, and "string length past the end" announces 127 bytes with one left.
    const Case cases[] = {
        {"empty", {}},
        {"header only", Build().header().b},
        {"other class", Build().header().listClass(intList.c_str(), 0).u8(0x11).i32(2).i32(0).u8(0x0B).b},
        {"nested type name", Build().header().listClass(evil.c_str(), 0).u8(0x11).i32(2).i32(0).u8(0x0B).b},
        {"library record", Build().header().u8(0x0C).i32(2).lps("Evil, Version=1.0").u8(0x0B).b},
        {"class with library", Build().header().u8(5).i32(1).lps(kStringList).i32(0).i32(2).u8(0x0B).b},
        {"size beyond array", Build().header().listClass(kStringList, 3).u8(0x11).i32(2).i32(1).u8(6).i32(3).lps("a").u8(0x0B).b},
        {"negative size", Build().header().listClass(kStringList, -1).u8(0x11).i32(2).i32(0).u8(0x0B).b},
        {"array id mismatch", Build().header().listClass(kStringList, 0).u8(0x11).i32(7).i32(0).u8(0x0B).b},
        {"duplicate id", Build().header().listClass(kStringList, 1).u8(0x11).i32(2).i32(1).u8(6).i32(1).lps("a").u8(0x0B).b},
        {"dangling reference", Build().header().listClass(kStringList, 1).u8(0x11).i32(2).i32(1).u8(9).i32(40).u8(0x0B).b},
        {"reference to the list", Build().header().listClass(kStringList, 1).u8(0x11).i32(2).i32(1).u8(9).i32(1).u8(0x0B).b},
        {"nulls past the end", Build().header().listClass(kStringList, 0).u8(0x11).i32(2).i32(2).u8(0x0D).u8(3).u8(0x0B).b},
        {"huge length", Build().header().listClass(kStringList, 0).u8(0x11).i32(2).i32(0x7FFFFFFF).u8(0x0B).b},
        {"huge null run", Build().header().listClass(kStringList, 0).u8(0x11).i32(2).i32(1 << 20).u8(0x0E).i32(1 << 21).u8(0x0B).b},
        {"object array", Build().header().listClass(kStringList, 0).u8(0x10).i32(2).i32(0).u8(0x0B).b},
        {"no message end", Build().header().listClass(kStringList, 0).u8(0x11).i32(2).i32(0).b},
        {"two arrays", Build().header().listClass(kStringList, 0).u8(0x11).i32(2).i32(0).u8(0x11).i32(3).i32(0).u8(0x0B).b},
        {"wrong version", Build().u8(0).i32(1).i32(-1).i32(2).i32(0).b},
        {"string length past the end", Build().header().listClass(kStringList, 1).u8(0x11).i32(2).i32(1).u8(6).i32(3).u8(0x7F).u8(0x0B).b},
        {"float array in a string list", Build().header().listClass(kStringList, 0).u8(0x0F).i32(2).i32(0).u8(11).u8(0x0B).b},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(nrbf::ReadStringList(c.bytes)) << c.what;
        // The float reader gets the same streams and must refuse them too, whichever element type
        // they declare.
        EXPECT_FALSE(nrbf::ReadFloatList(c.bytes)) << c.what;
    }
}

TEST_F(GameDataFileTest, TruncatedAndRandomFilesLoadAsNone) {
    auto& file = GameDataFile::Instance();
    const Bytes good = Write({"alpha", "beta", "gamma"});
    // Tries every proper prefix, from the empty file to one that lacks only the end marker, so
    // even a stream with all its items is refused without that last byte.
    for (size_t n = 0; n < good.size(); ++n) {
        WriteRaw(data / "cut.dat", Bytes(good.begin(), good.begin() + static_cast<long>(n)));
        EXPECT_FALSE(file.LoadDataFile<Strings>("cut")) << "cut at " << n;
    }
    const Bytes floats = nrbf::WriteFloatList({1, 2, 3});
    for (size_t n = 0; n < floats.size(); ++n)
        EXPECT_FALSE(nrbf::ReadFloatList(std::span(floats.data(), n))) << "cut at " << n;

    // The fixed seed makes each run produce the same bytes, so the index in a failure message
    // identifies a repeatable input.
    std::mt19937 rng(20261230);
    for (int i = 0; i < 1000; ++i) {
        Bytes junk(rng() % 300);
        for (auto& b : junk) b = static_cast<uint8_t>(rng());
        if (i % 2) {  // half of them start like a real stream
            // The remainder keeps the head shorter than the good stream, so it is never complete
            // and the junk always begins inside it.
            Bytes head(good.begin(), good.begin() + static_cast<long>(std::min<size_t>(good.size(), rng() % good.size())));
            junk.insert(junk.begin(), head.begin(), head.end());
        }
        WriteRaw(data / "junk.dat", junk);
        EXPECT_FALSE(file.LoadDataFile<Strings>("junk")) << i;
        EXPECT_FALSE(file.LoadDataFile<std::vector<float>>("junk")) << i;
    }
    // Single-byte changes of a good stream never crash; whatever loads is a list.
    for (size_t pos = 0; pos < good.size(); ++pos) {
        Bytes m = good;
        // The mask lies between 1 and 255, never 0, so the byte is certain to change.
        m[pos] ^= static_cast<uint8_t>(1 + rng() % 255);
        auto got = nrbf::ReadStringList(m);
        if (got) {
            // Some changes still read, such as another letter inside a text, but no change may
            // yield more entries than the three written.
            EXPECT_LE(got->size(), 3u);
        }
    }
}

}  // namespace
}  // namespace nf::test

namespace nf::test {
namespace {

// The fuzz seeds are written by a separate script from the format description; the
// reader must take every one of them.
TEST_F(GameDataFileTest, CheckedInSeedStreamsRead) {
    const auto seeds = std::filesystem::path(NF_SOURCE_CONTENT_DIR).parent_path() / "fuzz" / "seeds" / "nrbf";
    // Fatal because the directory iterator below would throw if the folder were absent.
    ASSERT_TRUE(std::filesystem::is_directory(seeds)) << seeds;
    std::map<std::string, Bytes> files;
    for (const auto& e : std::filesystem::directory_iterator(seeds)) {
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename().string()] = Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // A seed name that was not found yields empty bytes through the map's operator[], which the
    // reader refuses, so an absent file fails its check here.
    EXPECT_EQ(nrbf::ReadStringList(files["strings3.bin"]), (Strings{"s1", "s2", "s3"}));
    EXPECT_EQ(nrbf::ReadStringList(files["strings_cap.bin"]), (Strings{"a"}));
    EXPECT_EQ(nrbf::ReadStringList(files["strings_ref.bin"]), (Strings{"x", "x"}));
    EXPECT_EQ(nrbf::ReadStringList(files["empty.bin"]), (Strings{}));
    EXPECT_EQ(nrbf::ReadFloatList(files["floats.bin"]), (std::vector<float>{0.5f, 1.25f, 2.0f}));
    // Here the writer must reproduce the separately generated streams byte for byte, not merely
    // something the reader accepts.
    EXPECT_EQ(files["strings3.bin"], Write({"s1", "s2", "s3"}));
    EXPECT_EQ(files["floats.bin"], nrbf::WriteFloatList({0.5f, 1.25f, 2.0f}));
}

TEST_F(GameDataFileTest, BestScoreHolder) {
    SavingHandler handler;
    handler.LoadData();
    EXPECT_EQ(handler.bestScore, 0);
    handler.bestScore = 1234;
    handler.SaveData();
    EXPECT_EQ(PlayerPrefs::GetInt("bestScore"), 1234);
    // A second object starts without the first one's state, so the score it loads must come from
    // the preferences.
    SavingHandler other;
    other.LoadData();
    EXPECT_EQ(other.bestScore, 1234);
}

}  // namespace
}  // namespace nf::test
