/*
 * Feeds small charts to LevelData and compares the fields that come out. Most tests go through
 * LevelData::FromText and cover short-key expansion, number and text conversion, star defaults and
 * what survives a failed read. The ChartSources tests write marker charts into temporary folders
 * and build LevelData from a ChartSource, so the song name that comes back tells which source was
 * used. Those tests share the file layer's two base paths, which SetUp must set before a chart is
 * loaded by name. Failures are expected in the chart's error field and in the captured log. Chart
 * file names and ChartNote records are checked on their own.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "engine/core/log.hpp"
#include "engine/store/files.hpp"
#include "music/level_data.hpp"
#include "foundation/song.hpp"
#include "test_support.hpp"

using nf::music::ChartSource;
using nf::music::LevelData;
using nlohmann::json;

namespace {

// The fifteen replacements done one after another over the whole text.
std::string SequentialExpand(std::string text) {
    // The order of the table matters, because a later key can match text made by an earlier one.
    // For "b11", b1 gives "start_time1", whose tail is then hit by e1, so the result is
    // "start_timnum_note". "e11" stays "num_note1", since no later key matches there.
    const std::pair<const char*, const char*> keys[] = {
        {"a1", "singer"},     {"b1", "start_time"},     {"c1", "min_length"}, {"d1", "max_length"},
        {"e1", "num_note"},   {"f1", "mustHitSection"}, {"g1", "track_1"},    {"h1", "note_id"},
        {"i1", "sub_size_y"}, {"k1", "size_y"},         {"l1", "extra_notes"}, {"n1", "length"},
        {"o1", "notes"},      {"p1", "num"},            {"q1", "note_tag"},
    };
    for (auto [from, to] : keys) {
        std::string out;
        size_t pos = 0;
        // The search resumes two characters after a hit, just past the key, so text put in for a
        // key is not searched again for that same key.
        for (size_t hit; (hit = text.find(from, pos)) != std::string::npos; pos = hit + 2) {
            out.append(text, pos, hit - pos);
            out.append(to);
        }
        // The tail after the last hit is copied too; with no hit at all this copies the whole text
        // unchanged.
        out.append(text, pos);
        text = std::move(out);
    }
    return text;
}

// Wraps one group in the nesting the reader expects: track, segment, rows, row, group. The segment
// speed of 2.5 is a known value that the caller checks on the group. json::array is spelled out
// because nlohmann reads a bare brace list of string and value pairs as an object.
std::string OneGroupChart(const json& group) {
    json root = {{"num_note", 1},
                 {"track_1", json::array({{{"speed", 2.5}, {"notes", json::array({json::array({group})})}}})}};
    return root.dump();
}

}  // namespace

// SequentialExpand is the slow reference. The fixed cases aim at keys whose replacement joins a
// following "1" to form a new key, such as "c11", which becomes "min_length1" and then
// "min_lengtnote_id".
TEST(ChartShortKeys, OnePassExpansionEqualsTheFifteenReplacementsInOrder) {
    const char* cases[] = {
        "",  "a1", "b11", "c11", "d11", "f11", "e11", "h11", "q11", "g11", "ae1", "1a1", "a",
        "x1y1z1", "{\"g1\":[{\"o1\":[[{\"h1\":3,\"q1\":\"k1\"}]]}]}", "b111", "c111e1", "track_1", "11111",
    };
    for (const char* c : cases) EXPECT_EQ(nf::music::ExpandShortKeys(c), SequentialExpand(c)) << c;
    // Random texts over the letters and digits that matter.
    std::mt19937 rng(7);
    // The digit 1 fills three of the 22 places, so two-character keys and chains of them turn up
    // often in short texts.
    const std::string alphabet = "abcdefghiklnopqj1_1e1\"";
    for (int i = 0; i < 3000; ++i) {
        // Lengths run from 0 to 23, so empty texts are covered as well.
        std::string s(rng() % 24, ' ');
        for (char& ch : s) ch = alphabet[rng() % alphabet.size()];
        ASSERT_EQ(nf::music::ExpandShortKeys(s), SequentialExpand(s)) << s;
    }
}

TEST(ChartShortKeys, KeysInsideValuesAreReplacedToo) {
    nf::LogCapture log;
    // The singer's "e1" becomes "num_note"; a text number in exponent form stops being one.
    auto d = LevelData::FromText("s", R"({"a1": "Abe1", "speed_offset": "2e1", "e1": 4, "g1": []})");
    EXPECT_EQ(d.singer.value_or(""), "Abnum_note");
    // "2e1" has become "2num_note", which is no number, so the field reads 0 and not 20.
    EXPECT_EQ(d.speedOffset, 0.0f);
    EXPECT_EQ(d.numNote, 4);
    EXPECT_TRUE(d.error.empty());

    // A JSON number in exponent form breaks the parse: logged, empty chart.
    auto broken = LevelData::FromText("s", R"({"bpm": 1e1, "g1": [{"o1": [[]]}]})");
    EXPECT_FALSE(broken.error.empty());
    EXPECT_TRUE(broken.segments.empty());
    // The tempo is 0 because the text never parsed; compare the -1 that a group without a bpm
    // gets.
    EXPECT_EQ(broken.bpm, 0);
    EXPECT_TRUE(log.contains(broken.error));
}

// score_star_1 decides for all three scores: when it is missing or null they become 10, 20 and
// 1000, even if score_star_2 is given. When it is present, a missing second or third score reads
// 0. The thresholds are a quarter, a half and all of num_note with the fraction dropped, so 7
// notes give 1, 3 and 7.
TEST(ChartStars, ScoresDefaultWhenStarOneIsMissingAndThresholdsFollowNoteCount) {
    struct Case {
        const char* text;
        int s1, s2, s3, t1, t2, t3;
    };
    const Case cases[] = {
        {R"({"score_star_2": 50, "num_note": 10})", 10, 20, 1000, 2, 5, 10},
        {R"({"score_star_1": null, "score_star_3": 7})", 10, 20, 1000, 0, 0, 0},
        {R"({"score_star_1": 1, "num_note": 7})", 1, 0, 0, 1, 3, 7},
        {R"({"score_star_1": "3", "score_star_2": 4.9, "score_star_3": -2.5, "num_note": 3})", 3, 4, -2, 0, 1, 3},
    };
    for (const auto& c : cases) {
        auto d = LevelData::FromText("s", c.text);
        EXPECT_EQ(d.scoreStar1, c.s1) << c.text;
        EXPECT_EQ(d.scoreStar2, c.s2) << c.text;
        EXPECT_EQ(d.scoreStar3, c.s3) << c.text;
        EXPECT_EQ(d.starThreshold1, c.t1) << c.text;
        EXPECT_EQ(d.starThreshold2, c.t2) << c.text;
        EXPECT_EQ(d.starThreshold3, c.t3) << c.text;
    }
}

// Each case changes a few members of one plain group and checks the group that is read back, so a
// default and an odd value type go through the same path.
TEST(ChartValues, GroupFieldsFollowTheValueRules) {
    struct Case {
        const char* name;
        json extra;  // members merged into a plain group
        int bpm, midi;
        const char* tag;
        bool mustHit;
    };
    // For mustHitSection a number of any value counts as true, even 0, while text is false only
    // when it is empty or "false" in any letter case. A tag is kept as its JSON text, which is why
    // the string x comes back with its quotes and 3.0 comes back as 3.
    const Case cases[] = {
        {"missing bpm, midi, tag, side", json::object(), -1, 0, "", false},
        {"null bpm and tag", {{"bpm", nullptr}, {"note_tag", nullptr}}, -1, 0, "", false},
        {"string tag keeps quotes", {{"note_tag", "x"}}, -1, 0, "\"x\"", false},
        {"number tag", {{"note_tag", 3.0}}, -1, 0, "3", false},
        {"side number 1", {{"mustHitSection", 1}}, -1, 0, "", true},
        {"side number 0 is true", {{"mustHitSection", 0}}, -1, 0, "", true},
        {"side text FALSE", {{"mustHitSection", "FALSE"}}, -1, 0, "", false},
        {"side text TrUe", {{"mustHitSection", "TrUe"}}, -1, 0, "", true},
        {"side empty text", {{"mustHitSection", ""}}, -1, 0, "", false},
        {"side other text", {{"mustHitSection", "no"}}, -1, 0, "", true},
        {"bpm and midi from text, truncated", {{"bpm", "150.9"}, {"midi", -3.7}}, 150, -3, "", false},
        {"bpm bool reads 0", {{"bpm", true}}, 0, 0, "", false},
    };
    for (const auto& c : cases) {
        json g = {{"notes", json::array({{{"note_id", 1}}})}};
        // update replaces members of the same name, so an extra member wins over the plain group's
        // own.
        g.update(c.extra);
        auto d = LevelData::FromText("s", OneGroupChart(g));
        // This has to stop the test on failure, because the next line indexes the first segment.
        ASSERT_EQ(d.segments.size(), 1u) << c.name;
        const auto& group = d.segments[0].notes.at(0).at(0);
        EXPECT_EQ(group.bpm, c.bpm) << c.name;
        EXPECT_EQ(group.midi, c.midi) << c.name;
        EXPECT_EQ(group.noteTag, c.tag) << c.name;
        EXPECT_EQ(group.mustHitSection, c.mustHit) << c.name;
        EXPECT_FLOAT_EQ(group.speed, 2.5f) << c.name;  // the segment's speed
    }
}

// One chart carries every level of the format, with numbers given partly as text and partly with
// fractions, so conversions are checked at the root, in the segment, in the group and in the sound
// notes together.
TEST(ChartValues, RootSegmentAndSoundNotesAreRead) {
    const std::string text = R"({
      "min_length": "2", "max_length": 9.9, "songName": "Song", "singer": null, "num_note": 4,
      "bpm": 128, "speed_offset": "0.75",
      "track_1": [{"start_time": 1, "end_time": 20, "speed": 3, "offset_time": -4, "segment_name": {"k": 1},
        "notes": [[{"num": 2, "note_id": 5, "length": "0.5", "size_y": 1.5, "start_time": 2.25,
                    "notes": [{"note_id": 5, "start_time": 2.25, "vol": 0.8, "length": 0.5, "sub_size_y": 0.1,
                               "offset_time": 99}],
                    "extra_notes": [{"note_id": 6, "start_time": 2.5, "vol": 1, "length": 0, "sub_size_y": 0,
                                     "offset_time": 12}]}]]}]})";
    nf::LogCapture log;
    auto d = LevelData::FromText("song-id", text);
    EXPECT_TRUE(d.error.empty()) << d.error;
    EXPECT_EQ(d.minLength, 2);
    EXPECT_EQ(d.maxLength, 9);
    EXPECT_EQ(d.songName.value_or("?"), "Song");
    EXPECT_FALSE(d.singer.has_value());  // null text is absent
    EXPECT_EQ(d.numNote, 4);
    EXPECT_EQ(d.bpm, 128);
    EXPECT_FLOAT_EQ(d.speedOffset, 0.75f);
    EXPECT_EQ(d.songId, "song-id");
    // start_time appears in this text only below the root, and those values must not leak into the
    // chart's own start time.
    EXPECT_EQ(d.startTime, 0.0f);
    ASSERT_EQ(d.segments.size(), 1u);
    const auto& seg = d.segments[0];
    EXPECT_EQ(seg.startTime, 1);
    EXPECT_EQ(seg.endTime, 20);
    EXPECT_EQ(seg.offsetTime, -4);
    // The segment name is kept as a JSON value, so an object comes through unchanged.
    EXPECT_EQ(seg.segmentName, json({{"k", 1}}));
    const auto& g = seg.notes.at(0).at(0);
    EXPECT_EQ(g.num, 2);
    EXPECT_EQ(g.noteId, 5);
    EXPECT_FLOAT_EQ(g.length, 0.5f);
    EXPECT_FLOAT_EQ(g.sizeY, 1.5f);
    EXPECT_FLOAT_EQ(g.startTime, 2.25f);
    ASSERT_EQ(g.notes.size(), 1u);
    EXPECT_EQ(g.notes[0].offsetTime, 0);  // "notes" never carry an offset
    EXPECT_FLOAT_EQ(g.notes[0].vol, 0.8f);
    EXPECT_FLOAT_EQ(g.notes[0].subSizeY, 0.1f);
    ASSERT_EQ(g.extraNotes.size(), 1u);
    // An extra note does keep its offset_time, unlike the plain note above, whose 99 is dropped.
    EXPECT_EQ(g.extraNotes[0].offsetTime, 12);
    EXPECT_EQ(g.extraNotes[0].id, 6);
    EXPECT_FALSE(g.notes[0].used || g.notes[0].usedByTest);
}

// A bad segment ends the reading of the track, but the root values and the segments before it stay
// in the chart.
TEST(ChartFailures, ReaderKeepsWhatWasCompleteBeforeTheFailure) {
    struct Case {
        const char* name;
        std::string text;
        size_t segments;
        int numNote;
    };
    const json good = {{"notes", json::array({json::array({musictest::Group(1.0f)})})}};
    // The segment under test sits between two good ones. A count of 1 therefore shows both that
    // the first was kept and that the third was not read after the failure.
    auto chart = [&](const json& second) {
        return json({{"num_note", 7}, {"bpm", 90}, {"track_1", json::array({good, second, good})}}).dump();
    };
    // In the last three rows nothing can be read from the root, so even num_note stays 0, although
    // the cut-off text does contain a 7.
    const Case cases[] = {
        {"row not a list", chart({{"notes", json::array({5})}}), 1, 7},
        {"group not an object", chart({{"notes", json::array({json::array({1})})}}), 1, 7},
        {"sound notes not a list", chart({{"notes", json::array({json::array({{{"notes", 3}}})})}}), 1, 7},
        {"segment not an object", chart("seg"), 1, 7},
        {"no track", R"({"num_note": 7})", 0, 7},
        {"track not a list", R"({"num_note": 7, "track_1": {}})", 0, 7},
        {"not JSON", "{\"num_note\": 7,", 0, 0},
        {"root not an object", "[1,2]", 0, 0},
        {"empty text", "", 0, 0},
    };
    for (const auto& c : cases) {
        nf::LogCapture log;
        auto d = LevelData::FromText("s", c.text);
        EXPECT_EQ(d.segments.size(), c.segments) << c.name;
        EXPECT_EQ(d.numNote, c.numNote) << c.name;
        // A chart without a track is the one case here that counts as valid: it has no segments,
        // but no error either.
        bool expectError = std::string(c.name) != "no track";
        EXPECT_EQ(!d.error.empty(), expectError) << c.name;
        if (expectError) {
            EXPECT_TRUE(log.contains(d.error)) << c.name;
        }
    }
}

// Gives the tests a data folder and a content folder on disk and points the file layer at them, so
// that persistent files and resources can be told apart.
class ChartSources : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir_ = musictest::TempDir("chart_data");
        contentDir_ = musictest::TempDir("chart_content");
        nf::files::SetPersistentDataPath(dataDir_);
        nf::files::SetContentPath(contentDir_);
    }
    void TearDown() override {
        std::filesystem::remove_all(dataDir_);
        std::filesystem::remove_all(contentDir_);
    }
    // Builds a chart that holds only a song name. The name serves as a marker of the place the
    // chart was read from.
    static std::string Named(const char* name) { return json({{"songName", name}}).dump(); }
    std::filesystem::path dataDir_, contentDir_;
};

// Sources are tried in a fixed order: the stage list, then a file in the data folder, then a
// resource. The name "abc" exists in all three places and "only" just as a resource, so each case
// stops at a different step.
TEST_F(ChartSources, StageListThenPersistentFileThenResource) {
    nf::files::WriteFileAtomic(dataDir_ / "abc.json", Named("persistent"));
    nf::files::WriteFileAtomic(contentDir_ / "Level" / "abc.json", Named("resource"));
    nf::files::WriteFileAtomic(contentDir_ / "Level" / "only.json", Named("resource only"));
    nf::files::WriteFileAtomic(contentDir_ / "LevelCharacterTest" / "only.json", Named("character test"));
    const std::vector<std::string> stage = {Named("stage easy"), Named("stage normal")};
    // The stage list is a pointer so that a null list and an empty one can both be tried; the two
    // must behave alike.
    struct Case {
        const char* file;
        const std::vector<std::string>* stage;
        int difficulty;
        bool characterTest;
        const char* expected;
    };
    const std::vector<std::string> emptyStage;
    const Case cases[] = {
        {"abc", &stage, 1, false, "stage normal"},
        {"abc", &stage, 0, false, "stage easy"},
        {"abc", &emptyStage, 1, false, "persistent"},  // an empty stage list is no source
        {"abc", nullptr, 1, false, "persistent"},
        {"only", nullptr, 1, false, "resource only"},
        {"only", nullptr, 1, true, "character test"},
    };
    for (const auto& c : cases) {
        nf::LogCapture log;
        ChartSource src;
        src.stageCharts = c.stage;
        src.difficulty = c.difficulty;
        src.characterTestMode = c.characterTest;
        LevelData d("id", c.file, src);
        EXPECT_EQ(d.songName.value_or("none"), c.expected) << c.file << " " << c.difficulty;
        // The file name is logged even when the stage list supplies the chart.
        EXPECT_TRUE(log.containsExact(std::string("Load file name ") + c.file));
    }
}

// The difficulty is the index into the stage list. A list of one entry serves difficulty 0, while
// difficulty 1 lies past its end and must give an error and not an out-of-range read.
TEST_F(ChartSources, StageListShorterThanDifficultyLogsAndLeavesAnEmptyChart) {
    const std::vector<std::string> stage = {ChartSources::Named("only easy")};
    ChartSource src;
    src.stageCharts = &stage;
    src.difficulty = 0;
    EXPECT_EQ(LevelData("id", "x", src).songName.value_or(""), "only easy");
    nf::LogCapture log;
    src.difficulty = 1;
    LevelData normal("id", "x", src);
    EXPECT_FALSE(normal.songName.has_value());
    EXPECT_TRUE(normal.segments.empty());
    EXPECT_FALSE(normal.error.empty());
    EXPECT_TRUE(log.contains(normal.error));
}

// The loadResource hook stands in for the resource read. It is given the folder and the name
// without ".json", and it is reached because the data folder holds no song-hard file.
TEST_F(ChartSources, CharacterTestModeAsksForTheCharacterTestResource) {
    std::vector<std::string> asked;
    ChartSource src;
    src.characterTestMode = true;
    src.loadResource = [&](const std::string& path) -> std::optional<std::string> {
        asked.push_back(path);
        return Named("from hook");
    };
    LevelData d("id", "song-hard", src);
    EXPECT_EQ(asked, std::vector<std::string>{"LevelCharacterTest/song-hard"});
    EXPECT_EQ(d.songName.value_or(""), "from hook");
}

TEST_F(ChartSources, UnsafeFileNamesAreRefusedBeforeAnyFileIsRead) {
    // A chart file placed outside the data folder must not be reachable by a server id.
    nf::files::WriteFileAtomic(dataDir_.parent_path() / "outside.json", Named("outside"));
    // The names cover a step to the parent folder, a subfolder, an empty name, an absolute path
    // and a leading dot. The first one points at a file that really exists, so an empty chart
    // there comes from the refusal and not from a missing file.
    for (const char* name : {"../outside", "a/b", "", "/etc/passwd", ".hidden"}) {
        nf::LogCapture log;
        bool asked = false;
        ChartSource src;
        src.loadResource = [&](const std::string&) -> std::optional<std::string> {
            asked = true;
            return Named("resource");
        };
        LevelData d("id", name, src);
        EXPECT_FALSE(d.songName.has_value()) << name;
        // A refused name must not reach the resource hook either, or the hook's chart would be
        // loaded under it.
        EXPECT_FALSE(asked) << name;
        EXPECT_TRUE(log.contains("unsafe chart file name")) << name;
    }
    // This file lies beside the data folder, which TearDown does not clear, so the test removes it
    // itself.
    std::filesystem::remove(dataDir_.parent_path() / "outside.json");
}

// With no stage list, no file and no resource, the chart stays empty and the log names the
// resource path tried last.
TEST_F(ChartSources, MissingChartEverywhereIsLoggedAndEmpty) {
    nf::LogCapture log;
    LevelData d("id", "nowhere", ChartSource{});
    EXPECT_TRUE(d.segments.empty());
    EXPECT_TRUE(log.contains("Level/nowhere"));
}

// Difficulty 0 adds "-easy", 1 adds nothing and 2 adds "-hard". A song with an empty file name
// uses its id as the base.
TEST(ChartNames, DifficultySuffixes) {
    nf::music::Song s("id", "file", "N", "S", false, false, true, true);
    EXPECT_EQ(nf::music::ChartFileName(s, 0), "file-easy");
    EXPECT_EQ(nf::music::ChartFileName(s, 1), "file");
    EXPECT_EQ(nf::music::ChartFileName(s, 2), "file-hard");
    nf::music::Song noFile("id", "", "N", "S", false, false, true, true);
    EXPECT_EQ(nf::music::ChartFileName(noFile, 2), "id-hard");
}

TEST(ChartNoteRecord, ConstructorsAndClearUsed) {
    // All six values differ, so two swapped constructor parameters would show up in the checks
    // below.
    nf::music::ChartNote full(3, 0.5f, 1.25f, 2.0f, 7, 0.3f);
    EXPECT_EQ(full.id, 3);
    EXPECT_FLOAT_EQ(full.vol, 0.5f);
    EXPECT_FLOAT_EQ(full.startTime, 1.25f);
    EXPECT_FLOAT_EQ(full.length, 2.0f);
    EXPECT_EQ(full.offsetTime, 7);
    EXPECT_FLOAT_EQ(full.subSizeY, 0.3f);
    nf::music::ChartNote four(3, 0.5f, 1.25f, 2.0f);
    EXPECT_EQ(four.offsetTime, 0);
    EXPECT_EQ(four.subSizeY, 0.0f);
    four.used = four.usedByTest = true;
    four.ClearUsed();
    EXPECT_FALSE(four.used || four.usedByTest);
}

// Values beyond the range of int or float are clamped to the nearest limit, and text that is not
// wholly a number reads 0. None of this counts as a chart error.
TEST(ChartValues, OutOfRangeAndNonNumericTextNeverOverflow) {
    struct Case {
        const char* text;
        int bpm;
        float speedOffset;
    };
    const float fmax = std::numeric_limits<float>::max();
    // The exponents start with 2 or 3 so that the short key e1 leaves them alone. Blanks and a
    // plus sign around 42 are accepted, but hex, a decimal comma, trailing letters and the words
    // for infinity or not-a-number give 0. The long integer is 2^64 - 1, which fits neither int
    // nor a signed 64-bit value.
    const Case cases[] = {
        {R"({"bpm": "1e20", "speed_offset": "1e39"})", std::numeric_limits<int>::max(), fmax},
        {R"({"bpm": -1e20, "speed_offset": -1e300})", std::numeric_limits<int>::min(), -fmax},
        {R"({"bpm": 18446744073709551615, "speed_offset": "nan"})", std::numeric_limits<int>::max(), 0.0f},
        {R"({"bpm": "inf", "speed_offset": "Infinity"})", 0, 0.0f},
        {R"({"bpm": " +42 ", "speed_offset": "0x10"})", 42, 0.0f},
        {R"({"bpm": "12abc", "speed_offset": "1,5"})", 0, 0.0f},
    };
    for (const auto& c : cases) {
        auto d = LevelData::FromText("s", c.text);
        EXPECT_TRUE(d.error.empty()) << c.text << ": " << d.error;
        EXPECT_EQ(d.bpm, c.bpm) << c.text;
        // The comparison is exact, since clamped results must be the limits themselves.
        EXPECT_EQ(d.speedOffset, c.speedOffset) << c.text;
    }
}
