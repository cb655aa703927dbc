/*
 * Checks the song record, the list that holds the songs and the JSON form they are loaded from. A
 * song derives its chart and audio file stems, speed and plain names from its own fields, while
 * its unlocks are read from the preference store. The plain-name converter and the default swap
 * list are set through static functions and so are shared by all songs. Tests that touch the
 * preferences use the SongPrefs fixture, which opens the store before the test and closes it
 * afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/process_state.hpp"
#include "engine/core/log.hpp"
#include "engine/store/prefs.hpp"
#include "foundation/song.hpp"
#include "test_support.hpp"

using nf::music::Song;
using nf::music::SongData;

namespace {

// Process state is reset on both sides of a test, so nothing carries in from an earlier test or
// out to a later one through it.
class SongPrefs : public ::testing::Test {
protected:
    void SetUp() override {
        nf::ProcessState::ResetAll();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // store that did not open. TearDown still runs.
        ASSERT_TRUE(nf::PlayerPrefs::Open(musictest::TempDir("song") / "prefs.sqlite"));
    }
    void TearDown() override {
        nf::PlayerPrefs::Close();
        nf::ProcessState::ResetAll();
    }
};

}  // namespace

// The stem is fileId, or id when fileId is empty. The "_Inst" and "_Voices" endings are added only
// for songs with vocals; without them all three names are equal and point to one audio file.
TEST(SongFileIds, ChartAndAudioStemsFollowFileIdAndVocals) {
    struct Case {
        const char* id;
        const char* fileId;
        bool hasVocal;
        const char* chart;
        const char* inst;
        const char* voices;
    };
    const Case cases[] = {
        {"abc", "", true, "abc", "abc_Inst", "abc_Voices"},    // empty fileId falls back to id
        {"abc", "", false, "abc", "abc", "abc"},                // no vocals: one audio file
        {"abc", "file9", true, "file9", "file9_Inst", "file9_Voices"},
        {"abc", "file9", false, "file9", "file9", "file9"},
    };
    for (const auto& c : cases) {
        // The constructor ends in four booleans: unlock, online, has song data, has vocals.
        // Swapping two of them still compiles, so keep to this order.
        Song s(c.id, c.fileId, "Name", "Singer", false, false, true, c.hasVocal);
        EXPECT_EQ(s.GetChartFileId(), c.chart) << c.id << "/" << c.fileId;
        EXPECT_EQ(s.GetInstFileId(), c.inst);
        EXPECT_EQ(s.GetVoicesFileId(), c.voices);
    }
}

// 0 is easy, 1 normal and 2 hard. Values outside that range, such as 5 or -1, fall back to the
// normal multiple.
TEST(SongSpeed, DifficultyPicksItsMultipleAndAnyOtherValueIsNormal) {
    Song s;
    s.speedMultipleEasy = 0.5f;
    s.speedMultiple = 1.25f;
    s.speedMultipleHard = 2.0f;
    const std::pair<int, float> cases[] = {{0, 0.5f}, {1, 1.25f}, {2, 2.0f}, {5, 1.25f}, {-1, 1.25f}};
    for (auto [difficulty, expected] : cases) EXPECT_EQ(s.GetSpeedMultiple(difficulty), expected) << difficulty;
}

TEST(SongRecord, DefaultsAndConstructorValues) {
    Song d;
    EXPECT_TRUE(d.hasVocal);
    EXPECT_EQ(d.week, 1);
    EXPECT_TRUE(d.isSelectBackground && d.isIncludeInBuild && d.hasNoteUpMode && d.hasSongData);
    EXPECT_FALSE(d.unlock || d.IsOnline || d.isDataSwap || d.isFreePlayOnly);
    EXPECT_EQ(std::string(Song::TutorialId), "tutorial");

    Song s("id1", "f1", "Song", "Singer", true, true, false, false);
    EXPECT_EQ(s.id, "id1");
    EXPECT_TRUE(s.unlock && s.IsOnline);
    EXPECT_FALSE(s.hasSongData || s.hasVocal);
    EXPECT_EQ(s.songNameUnicode, "Song");  // plain names built by the constructor
    EXPECT_EQ(s.singerUnicode, "Singer");
}

TEST(SongRecord, PlainNamesUseTheInstalledConverter) {
    // The added prefix proves that the converter was called, and the rest shows that it received
    // the UTF-8 bytes unchanged.
    Song::SetPlainNameConverter([](std::string_view t) { return "plain:" + std::string(t); });
    Song s("id", "", "Caf\xC3\xA9", "Zo\xC3\xAB", false, false, true, true);
    EXPECT_EQ(s.songNameUnicode, "plain:Caf\xC3\xA9");
    EXPECT_EQ(s.singerUnicode, "plain:Zo\xC3\xAB");
    // The converter outlives this test's songs. Left installed, it would put "plain:" into the
    // names of songs built by later tests in the same process.
    Song::SetPlainNameConverter(nullptr);
}

TEST(SongRecord, LogInfoWritesTheSummaryWithCapitalisedBooleans) {
    // The capture must exist before LogInfo is called, or the line would not be recorded.
    nf::LogCapture log;
    Song s("id7", "f7", "Name", "Singer", true, false, true, true);
    s.LogInfo();
    EXPECT_TRUE(log.containsExact(
        "id :: id7 - fileID :: f7 - songName :: Name - singer :: Singer - unlock :: True - isOnline :: False - "
        "hasSongData :: True"));
}

TEST_F(SongPrefs, NoteUpAndSwapCharacterUnlocks) {
    Song s("song1", "", "N", "S", false, false, true, true);
    EXPECT_FALSE(s.IsNoteUpUnlocked());
    s.UnlockNoteUp();
    EXPECT_TRUE(s.IsNoteUpUnlocked());
    // The key is part of the saved data: changing its form would make existing unlocks unreadable.
    // The two unlocks build their keys differently, here with the id after a hyphen and below with
    // the id straight after the prefix.
    EXPECT_EQ(nf::PlayerPrefs::GetInt("unlock-note_up-song1"), 1);

    EXPECT_FALSE(s.IsSwapCharacterUnlocked());
    s.UnlockSwapCharacter();
    EXPECT_TRUE(s.IsSwapCharacterUnlocked());
    EXPECT_EQ(nf::PlayerPrefs::GetInt("IsUnlockChar2song1"), 1);
}

// The default list wins over the stored value: song2 is unlocked although its preference says 0.
// song3 is neither listed nor stored, so it stays locked.
TEST_F(SongPrefs, SwapCharacterIsUnlockedForDefaultListedSongEvenWithPreferenceZero) {
    Song::SetDefaultSwapUnlockedIds({"other", "song2"});
    nf::PlayerPrefs::SetInt("IsUnlockChar2song2", 0);
    Song listed("song2", "", "N", "S", false, false, true, true);
    Song notListed("song3", "", "N", "S", false, false, true, true);
    EXPECT_TRUE(listed.IsSwapCharacterUnlocked());
    EXPECT_FALSE(notListed.IsSwapCharacterUnlocked());
}

TEST(SongDataList, AddResetAndFavourites) {
    SongData data;
    // The argument order is name, file id, singer, id, unlike the Song constructor, which starts
    // with the id. All are strings, so a mix-up compiles.
    data.AddSong("Name A", "fa", "Singer A", "a");
    data.AddSong("Name B", "", "Singer B", "b");
    data.AddSong("Name C", "", "Singer C", "c");
    ASSERT_EQ(data.listSong.size(), 3u);
    const Song& a = data.listSong[0];
    EXPECT_EQ(a.id, "a");
    EXPECT_EQ(a.fileId, "fa");
    EXPECT_FALSE(a.unlock || a.IsOnline);
    EXPECT_TRUE(a.hasSongData && a.hasVocal);

    auto fav = data.GetFavoriteSongs([](const std::string& id) { return id == "c" || id == "a"; });
    ASSERT_EQ(fav.size(), 2u);
    EXPECT_EQ(fav[0].id, "a");  // list order, not favourite order
    EXPECT_EQ(fav[1].id, "c");

    data.ResetSongList();
    EXPECT_TRUE(data.listSong.empty());
}

TEST(SongDataJson, MissingMembersKeepDefaultsAndBadTextGivesEmptyList) {
    auto data = nf::music::SongDataFromJsonText(R"({
        "listSong": [{"id": "x", "songName": "X", "week": "3", "hasVocal": "False", "startTime": 1.5},
                     {"id": "y"}],
        "listNewSongsID": ["y"],
        "eventData": {"eventId": 4}})");
    ASSERT_EQ(data.listSong.size(), 2u);
    EXPECT_EQ(data.listSong[0].week, 3);  // number from text
    EXPECT_FALSE(data.listSong[0].hasVocal);
    EXPECT_FLOAT_EQ(data.listSong[0].startTime, 1.5f);
    EXPECT_TRUE(data.listSong[1].hasVocal);
    EXPECT_EQ(data.listSong[1].week, 1);
    EXPECT_EQ(data.listNewSongsID, std::vector<std::string>{"y"});
    EXPECT_EQ(data.eventData["eventId"], 4);

    // Capturing starts after the good text was parsed, so the message found below can only come
    // from the bad one. Bad text gives an empty list and a log entry, not an exception.
    nf::LogCapture log;
    auto bad = nf::music::SongDataFromJsonText("{not json");
    EXPECT_TRUE(bad.listSong.empty());
    EXPECT_TRUE(log.contains("SongData"));

    // Writing and reading back must keep values that differ from the defaults, hence week 3 and no
    // vocals.
    Song back = nf::music::SongFromJson(nf::music::SongToJson(data.listSong[0]));
    EXPECT_EQ(back.id, "x");
    EXPECT_EQ(back.week, 3);
    EXPECT_FALSE(back.hasVocal);
}

// "../x" breaks two rules at once, so "a/b" and ".hidden" test the slash and the leading dot
// separately. Empty text is refused as well.
TEST(SongFileIdSafety, ServerFileIdsMustBePlainNames) {
    const std::pair<const char*, bool> cases[] = {
        {"song_01", true}, {"abc-hard", true}, {"../x", false}, {"a/b", false}, {"", false}, {".hidden", false},
    };
    for (auto [id, ok] : cases) EXPECT_EQ(nf::music::IsSafeSongFileId(id), ok) << id;
}
