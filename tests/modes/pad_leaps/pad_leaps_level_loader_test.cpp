// The tile-hopping level reader: short keys as plain text, the split of long notes in float,
// star defaults and counts, links, the file sources, and every bad input giving an empty
// level with one error line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/store/files.hpp"
#include "modes/pad_leaps/pad_leaps_level_loader.hpp"
#include "pad_leaps_test_levels.hpp"

namespace nf::padleaps {
namespace {

using testing::LevelText;
using testing::NoteSpec;

// Feeds level texts and files to the tile-hopping reader and checks the notes, links, stars and
// errors that come out. Most tests pass text straight to FromText; the file tests use the
// constructor, with a temporary data directory and a lambda in the resource's place. A LogCapture
// has to exist before the load, as ErrorCount only looks through the entries it holds.
// ExpectLinked then checks the note chain of a loaded level.
size_t ErrorCount(const LogCapture& log) {
    size_t n = 0;
    for (const auto& e : log.entries()) n += e.level == LogLevel::Error;
    return n;
}

// An empty level passes, since there is nothing to link.
void ExpectLinked(const PadLeapsLevelLoader& level) {
    for (size_t i = 0; i < level.Count(); ++i) {
        const PadLeapsNoteData* n = level.At(i);
        EXPECT_EQ(n->index, static_cast<int>(i));
        // The first note is handled apart because i is unsigned: i - 1 at 0 would wrap to a huge
        // index.
        EXPECT_EQ(n->previous, i == 0 ? nullptr : level.At(i - 1));
        // For the last note this asks for an index one past the end, so At has to accept that and
        // agree with the note's next.
        EXPECT_EQ(n->next, level.At(i + 1));
    }
}

TEST(PadLeapsLevelLoader, LongNotesSplitInFloatPieces) {
    struct Case {
        float length;
        std::vector<float> offsets;
    };
    // The piece count is length / 0.2 rounded down, but at least one: 0.39 gives 1.95 and stays
    // whole, 0.4 gives 2, and 1.0 gives 5.
    const std::vector<Case> cases = {
        {0.0f, {0.0f}},
        {0.39f, {0.0f}},
        {0.4f, {0.0f, 0.2f}},
        {0.6f, {0.0f, 0.2f, 0.4f}},  // 0.6f / 0.2f is 3 in float (2.999.. in double)
        {1.0f, {0.0f, 0.2f, 0.4f, 0.6f, 0.8f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length));
        // A plain note comes first, so the pieces start at index 1 and their links are tested away
        // from the head of the list.
        auto level = PadLeapsLevelLoader::FromText("s", LevelText({{2.0f, 1, true, 0.0f}, {5.0f, 3, true, c.length}}));
        ASSERT_EQ(level->Count(), 1 + c.offsets.size());
        const bool split = c.offsets.size() > 1;
        for (size_t i = 0; i < c.offsets.size(); ++i) {
            const PadLeapsNoteData* n = level->At(1 + i);
            EXPECT_FLOAT_EQ(n->startTime, 5.0f + c.offsets[i]);
            // Each piece keeps the length of the whole note, not its own 0.2 s share.
            EXPECT_FLOAT_EQ(n->length, c.length);
            EXPECT_EQ(n->isContinuation, i != 0);
            // A note that was not split is neither a continuation nor a last piece.
            EXPECT_EQ(n->isLastPiece, split && i + 1 == c.offsets.size());
            EXPECT_EQ(n->noteId, 3);
        }
        ExpectLinked(*level);
    }
}

TEST(PadLeapsLevelLoader, GroupsRowsAndValues) {
    // -1 skipped, 0 kept; two groups of one row keep row order and share the time; the tag
    // is read under its long name only ("q1" is not a short key here).
    const std::string text =
        R"({"g1":[{"o1":[[{"h1":-1,"b1":1},{"h1":0,"b1":1,"f1":true}],)"
        R"([{"h1":2,"b1":2,"note_tag":"hero"},{"h1":1,"b1":2,"q1":"rival"}]]}],)"
        R"("songName":"Ba1d","a1":"Vox","bpm":0,"speed_offset":1.5})";
    LogCapture log;
    auto level = PadLeapsLevelLoader::FromText("s", text);
    EXPECT_EQ(ErrorCount(log), 0u);
    // Four rows go in and the one with id -1 is dropped.
    ASSERT_EQ(level->Count(), 3u);
    EXPECT_EQ(level->At(0)->noteId, 0);
    EXPECT_TRUE(level->At(0)->mustHitSection);
    EXPECT_EQ(level->At(1)->noteId, 2);
    EXPECT_EQ(level->At(1)->noteTag, "hero");
    EXPECT_EQ(level->At(2)->noteId, 1);
    EXPECT_EQ(level->At(2)->noteTag, "");
    EXPECT_FLOAT_EQ(level->At(1)->startTime, level->At(2)->startTime);
    // Keys are expanded in the raw text before parsing, so values change too: the a1 inside "Ba1d"
    // becomes "singer".
    EXPECT_EQ(level->songName, "Bsingerd");
    EXPECT_EQ(level->singer, "Vox");
    // A bpm of 0 in the text is accepted as it stands, with no error logged.
    EXPECT_EQ(level->bpm, 0);
    EXPECT_FLOAT_EQ(level->speedOffset, 1.5f);
    EXPECT_FLOAT_EQ(level->levelStartTime, 0.0f);
    ExpectLinked(*level);
    // Flips the notes in place: the first had the flag set, the second had no such key and so
    // started as false.
    level->FlipMustHitSections();
    EXPECT_FALSE(level->At(0)->mustHitSection);
    EXPECT_TRUE(level->At(1)->mustHitSection);
}

TEST(PadLeapsLevelLoader, StarDefaultsPerKeyAndNoteCounts) {
    struct Case {
        std::string root;
        int s1, s2, s3, c1, c2, c3;
    };
    // Each missing star score falls back on its own default, whatever the others hold. The note
    // counts are a quarter, half and all of num_note in whole numbers, so 7 gives 1, 3, 7 and 8
    // gives 2, 4, 8.
    const std::vector<Case> cases = {
        {"", 10, 20, 1000, 0, 0, 0},
        {R"("score_star_1":5,)", 5, 20, 1000, 0, 0, 0},
        {R"("score_star_3":7,"e1":7,)", 10, 20, 7, 1, 3, 7},
        {R"("num_note":8,)", 10, 20, 1000, 2, 4, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        auto level = PadLeapsLevelLoader::FromText("s", LevelText({}, c.root));
        EXPECT_EQ(level->error, "");
        EXPECT_EQ(level->scoreStar1, c.s1);
        EXPECT_EQ(level->scoreStar2, c.s2);
        EXPECT_EQ(level->scoreStar3, c.s3);
        EXPECT_EQ(level->starNoteCount1, c.c1);
        EXPECT_EQ(level->starNoteCount2, c.c2);
        EXPECT_EQ(level->starNoteCount3, c.c3);
    }
}

TEST(PadLeapsLevelLoader, ShortKeysArePlainTextInTableOrder) {
    // The o1 inside the value "xo1" is replaced as well, because the expansion does not look at
    // JSON structure.
    EXPECT_EQ(ExpandPadLeapsShortKeys(R"({"a1":"xo1","e1":1})"), R"({"singer":"xnotes","num_note":1})");
    // A number with this exponent stops being a number, which is why such a text fails to parse in
    // the bad-input table.
    EXPECT_EQ(ExpandPadLeapsShortKeys("1e1"), "1num_note");
    EXPECT_EQ(ExpandPadLeapsShortKeys("q1"), "q1");
}

TEST(PadLeapsLevelLoader, BadInputGivesAnEmptyLevelAndOneError) {
    // Put ahead of a faulty row in several cases. The level must still end with no notes, so rows
    // read before the fault are thrown away, and the reported index has to be 1 rather than 0.
    const std::string good = R"([{"h1":1,"b1":1}])";
    struct Case {
        const char* what;
        std::string text;
        const char* place;  // part of the error text
    };
    // 1e1 is broken by key expansion and fails as JSON, while 1e300 survives expansion and is
    // stopped by the range check on bpm.
    const std::vector<Case> cases = {
        {"not JSON", "{\"g1\": [", "malformed JSON"},
        {"not an object", "[1,2]", "not a JSON object"},
        {"an exponent turned into a key", R"({"bpm":1e1})", "1num"},
        {"note id of the wrong kind", R"({"g1":[{"o1":[)" + good + R"(,[{"h1":"two","b1":1}]]}]})",
         "track_1[0].notes[1][0].note_id"},
        {"must-hit of the wrong kind", R"({"g1":[{"o1":[[{"h1":1,"b1":1,"f1":3}]]}]})", "mustHitSection"},
        {"negative time", R"({"g1":[{"o1":[)" + good + R"(,[{"h1":1,"b1":-2}]]}]})", "start_time"},
        {"huge length", R"({"g1":[{"o1":[[{"h1":1,"b1":1,"n1":1000000000}]]}]})", "length"},
        {"track not a list", R"({"g1":{"o1":[]}})", "track_1"},
        {"section not an object", R"({"g1":[3]})", "track_1[0]"},
        {"row of the wrong kind", R"({"g1":[{"o1":[)" + good + R"(,7]}]})", "notes[1]"},
        {"group of the wrong kind", R"({"g1":[{"o1":[["x"]]}]})", "notes[0][0]"},
        {"name of the wrong kind", R"({"songName":[1]})", "songName"},
        {"bpm out of range", R"({"bpm":1e300})", "bpm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // The third argument names the source; the checks below look for it in the error text.
        auto level = PadLeapsLevelLoader::FromText("s", c.text, "Level/bad");
        EXPECT_EQ(level->Count(), 0u);
        EXPECT_EQ(level->numNote, 0);
        // A failed level holds 0 here, not the default of 10 that a valid empty object gets.
        EXPECT_EQ(level->scoreStar1, 0);
        EXPECT_FALSE(level->songName.has_value());
        EXPECT_EQ(ErrorCount(log), 1u);
        EXPECT_NE(level->error.find("Level/bad"), std::string::npos) << level->error;
        EXPECT_NE(level->error.find(c.place), std::string::npos) << level->error;
    }
}

// Points the global data path at a directory of its own for each test and puts the old path back
// afterwards.
class PadLeapsLevelFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep parallel runs and neighbouring tests out of each
        // other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("nf_padleaps_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        // Saved before the path is replaced, as TearDown has nothing else to restore it from.
        oldData_ = files::PersistentDataPath();
        files::SetPersistentDataPath(dir_);
    }
    void TearDown() override {
        // Restored before the directory is deleted, so the global path does not point at a
        // directory that is gone.
        files::SetPersistentDataPath(oldData_);
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_, oldData_;
};

TEST_F(PadLeapsLevelFiles, CacheFileFirstThenResource) {
    std::vector<std::string> asked;
    // Records each path it is asked for and answers with two notes; the cache file written later
    // holds one, so the count tells which source was read.
    auto resource = [&](const std::string& path) -> std::optional<std::string> {
        asked.push_back(path);
        return LevelText({{1, 0}, {2, 1}});
    };
    {
        LogCapture log;
        PadLeapsLevelLoader level("song", "tune-hard", resource);
        EXPECT_TRUE(log.containsExact("Load file name tune-hard"));
        EXPECT_EQ(level.Count(), 2u);
        EXPECT_EQ(level.songId, "song");
        // The resource is asked for under "Level/" and without an extension, whereas the cache
        // file name ends in .json.
        EXPECT_EQ(asked, std::vector<std::string>{"Level/tune-hard"});
    }
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before the next load.
    std::ofstream(dir_ / "tune-hard.json") << LevelText({{1, 0}});
    PadLeapsLevelLoader cached("song", "tune-hard", resource);
    EXPECT_EQ(cached.Count(), 1u);
    // Still one request: the cache file was found and the resource was not consulted again.
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(PadLeapsLevelFiles, MissingOrUnsafeFileGivesEmptyLevel) {
    auto none = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    // A missing file, a path that climbs out, a nested path and an empty name all end the same
    // way, with no notes and one error.
    for (const std::string name : {"absent", "../escape", "a/b", ""}) {
        SCOPED_TRACE(name);
        LogCapture log;
        PadLeapsLevelLoader level("s", name, none);
        EXPECT_EQ(level.Count(), 0u);
        EXPECT_EQ(ErrorCount(log), 1u);
        EXPECT_FALSE(level.error.empty());
    }
}

TEST(PadLeapsLevelLoader, PackagedChartsLoadWithPlayerNotes) {
    int charts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(files::ContentPath() / "Level")) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".json" || stem.find("_events") != std::string::npos) continue;
        SCOPED_TRACE(stem);
        // Counted so that a directory without charts fails at the end instead of passing with
        // nothing checked.
        ++charts;
        PadLeapsLevelLoader level(stem, stem);
        EXPECT_EQ(level.error, "");
        int player = 0;
        // Counts pieces rather than written notes, as a split long note adds one entry for each
        // piece.
        for (size_t i = 0; i < level.Count(); ++i) player += level.At(i)->mustHitSection;
        EXPECT_GT(player, 10);
        ExpectLinked(level);
    }
    EXPECT_GT(charts, 0);
}

}  // namespace
}  // namespace nf::padleaps
