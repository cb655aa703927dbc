/*
 * Exercises the storage classes that put typed values, achievements, challenge results and
 * selections into PlayerPrefs under composed keys. The expected key texts are written out because
 * they decide which values share a slot: some arguments become part of the key and others do not.
 * Event-dependent keys take the event id from the current play context, so the same call can reach
 * a different entry after the context changes. Marking an achievement also notifies the installed
 * game event sink.
 */
#include "foundation/game_event_sink.hpp"
#include "engine/core/log.hpp"
#include "foundation/prefs_storage.hpp"
#include "foundation_fixture.hpp"

namespace nf::test {
namespace {

using PrefsStorageTest = FoundationTest;

// Keeps the notifications in arrival order so that a test can compare the whole sequence.
struct RecordingSink : IGameEventSink {
    std::vector<std::string> events;
    void OnCollectedAchievement(std::string_view id) override {
        events.push_back("ICustomGameEvent:OnCollectedAchievement:" + std::string(id));
    }
};

TEST_F(PrefsStorageTest, TypedValuesAndUnsupportedTypes) {
    DefaultSelectionStorage storage;
    LogCapture log;
    storage.SetValue("i16", int16_t{-7});
    storage.SetValue("i32", 42);
    storage.SetValue("i64", int64_t{5});
    storage.SetValue("f", 1.5f);
    storage.SetValue("s", std::string("text"));
    // Each write logs the name and number of its type, in call order; the number is the .NET
    // TypeCode value.
    EXPECT_TRUE(log.inOrder({"typecode: Int16, 7", "typecode: Int32, 9", "typecode: Int64, 11",
                             "typecode: Single, 13", "typecode: String, 18"}));
    EXPECT_EQ(storage.GetValue("i16", int16_t{0}), -7);
    EXPECT_EQ(storage.GetValue("i32", 0), 42);
    EXPECT_EQ(storage.GetValue("i64", int64_t{0}), 5);
    EXPECT_FLOAT_EQ(storage.GetValue("f", 0.0f), 1.5f);
    EXPECT_EQ(storage.GetValue("s", ""), "text");
    EXPECT_EQ(storage.GetValue("missing", 3), 3);
    EXPECT_EQ(storage.GetValue("missing", "dflt"), "dflt");
    // Ints are stored as 32-bit ints.
    storage.SetValue("big", int64_t{1} << 33 | 9);
    EXPECT_EQ(PlayerPrefs::GetInt("big"), 9);

    // An unsupported type throws instead of returning the fallback. The read error names the type
    // twice and the write error once.
    try {
        storage.GetValue("k", true);
        FAIL() << "no error";
    } catch (const UnsupportedTypeError& e) {
        EXPECT_STREQ(e.what(), "Unsupport type: Boolean, Boolean");
    }
    try {
        storage.SetValue("k", 2.5);
        FAIL() << "no error";
    } catch (const UnsupportedTypeError& e) {
        EXPECT_STREQ(e.what(), "Unsupport type: Double");
    }
    // The type is logged before it is rejected, and the failed write leaves no key behind.
    EXPECT_TRUE(log.contains("typecode: Double, 14"));
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    storage.DeleteValue("i32");
    EXPECT_FALSE(PlayerPrefs::HasKey("i32"));
}

// The first argument plays no part in the key: saving under "other scope" extends the same week 2
// list. An id that is already listed is not added again.
TEST_F(PrefsStorageTest, NoMissedStorySongsPerWeek) {
    AchievementStorage s;
    EXPECT_EQ(s.SaveNoMissedStoryModeSong("x", 2, "a"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(s.SaveNoMissedStoryModeSong("x", 2, "a"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(PlayerPrefs::GetString("NoMissedSongsInWeekKey_2"), "a");
    EXPECT_EQ(s.SaveNoMissedStoryModeSong("other scope", 2, "b"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(s.GetNoMissedSongsInWeek("x", 2), (std::vector<std::string>{"a", "b"}));

    PlayerPrefs::SetString("NoMissedSongsInWeekKey_1", "a,b,a");
    // Removal takes out every copy of the id, so "a,b,a" becomes "b". An empty id removes nothing.
    s.RemoveMissedStoryModeSong("x", 1, "a");
    EXPECT_EQ(PlayerPrefs::GetString("NoMissedSongsInWeekKey_1"), "b");
    s.RemoveMissedStoryModeSong("x", 1, "");
    EXPECT_EQ(PlayerPrefs::GetString("NoMissedSongsInWeekKey_1"), "b");

    // Empty parts are skipped when the list is read, but since an empty id is not saved, the
    // stored text keeps its double comma.
    PlayerPrefs::SetString("NoMissedSongsInWeekKey_3", "p,,q");
    EXPECT_EQ(s.SaveNoMissedStoryModeSong("x", 3, ""), (std::vector<std::string>{"p", "q"}));
    EXPECT_EQ(PlayerPrefs::GetString("NoMissedSongsInWeekKey_3"), "p,,q");  // nothing written
}

TEST_F(PrefsStorageTest, FlagsAreCountedByTheirOwnRule) {
    AchievementStorage a;
    // Only a stored 1 counts as collected, so a 2 does not.
    PlayerPrefs::SetInt("AchievementStorage_Collected_ach", 2);
    EXPECT_FALSE(a.IsAchievementCollected("ach"));

    auto sink = std::make_shared<RecordingSink>();
    // The sink has to be in place before the mark, because the notification is sent during that
    // call.
    GameEventSink::Set(sink);
    a.MarkAchievementCollected("ach");
    EXPECT_TRUE(a.IsAchievementCollected("ach"));
    EXPECT_EQ(sink->events, (std::vector<std::string>{"ICustomGameEvent:OnCollectedAchievement:ach"}));
    EXPECT_EQ(a.GetAchievementCount("c"), 0);
    a.IncrementAchievementCount("c");
    a.IncrementAchievementCount("c");
    EXPECT_EQ(PlayerPrefs::GetInt("AchievementCounterKey_c"), 2);
}

TEST_F(PrefsStorageTest, ChallengeResults) {
    ChallengeStorage c;
    // Won by play.
    c.MarkChallengeOver("c1", "g1");
    // Clearing the advert mark writes 0 and keeps the key, which the fallback of -1 below makes
    // visible. The win itself has a separate key and stays.
    c.ClearChallengeOverByAds("c1", "g1");
    EXPECT_TRUE(c.IsChallengeOver("c1", "g1"));
    EXPECT_FALSE(c.IsChallengeOverByAds("c1", "g1"));
    EXPECT_EQ(PlayerPrefs::GetInt("ChallengeStorage_GetOver_c1_g1"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("ChallengeStorage_GetOverByAds_c1_g1", -1), 0);
    // Skipped by an advert, through the names the challenge screens use.
    IChallengeStorage& i = c;
    i.MarkGetOver("c2", "g1");
    i.MarkGetOverByAds("c2", "g1");
    EXPECT_TRUE(i.IsGetOver("c2", "g1"));
    EXPECT_TRUE(i.IsGetOverByAds("c2", "g1"));
    i.ClearGetOverByAds("c2", "g1");
    EXPECT_FALSE(i.IsGetOverByAds("c2", "g1"));
    PlayerPrefs::SetInt("ChallengeStorage_GetOver_c3_g1", 2);
    EXPECT_FALSE(c.IsChallengeOver("c3", "g1"));
}

// Unset selections have a named default each, and clearing one brings that default back. The story
// week uses one fixed key, the note-up week appends the event id after an underscore, and the week
// progress puts it in front.
TEST_F(PrefsStorageTest, SelectionsAndWeekKeysFollowTheEventId) {
    DefaultSelectionStorage s;
    EXPECT_EQ(s.GetInUseMap(), "default-map");
    EXPECT_EQ(s.GetInUseNoteCharacter(), "default-note");
    EXPECT_EQ(s.GetInUsePlayer(), "default-hero");
    EXPECT_EQ(s.GetInUseOpponent(), "default-op");
    EXPECT_EQ(s.GetInUseCompanion(), "default-pal");
    PlayerPrefs::SetString("MAP-InUseCharacter", "stage-2");
    EXPECT_EQ(s.GetInUseMap(), "stage-2");
    s.ClearInUseMap();
    EXPECT_EQ(s.GetInUseMap(), "default-map");

    s.SetStoryWeekUnlock(3);  // no play context: empty event id
    s.SetNoteUpWeekUnlock(2);
    EXPECT_EQ(PlayerPrefs::GetInt("current-week-unlock"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("current-week-unlock_"), 2);
    ContextWithSongs({}).eventId = "note-up";
    s.SetNoteUpWeekProgress(4);
    s.SetWeekProgress(5);
    EXPECT_EQ(PlayerPrefs::GetInt("current-week-unlock_note-up"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("note-upcurrent-week-unlock"), 5);
    // The note-up unlock and progress calls share one key, so the 4 saved as progress is read back
    // as the unlock.
    EXPECT_EQ(s.GetNoteUpWeekUnlock(), 4);
    EXPECT_EQ(s.GetWeekProgress(), 5);
    DropContext();
    EXPECT_EQ(s.GetStoryWeekUnlock(), 3);
    // Without a context the event id is empty again, which leads back to the 2 stored under the
    // key ending in an underscore.
    EXPECT_EQ(s.GetNoteUpWeekProgress(), 2);
}

TEST_F(PrefsStorageTest, RegistryHandsOutOneInstanceEach) {
    auto& r = StorageRegistry::Instance();
    EXPECT_EQ(&r, &StorageRegistry::Instance());
    EXPECT_EQ(&r.GetChallengeStorage(), &r.GetChallengeStorage());
    EXPECT_EQ(&r.GetAchievementStorage(), &r.GetAchievementStorage());
    EXPECT_EQ(&r.GetSelectionStorage(), &r.GetSelectionStorage());
    EXPECT_EQ(&r.GetFileStore(), &r.GetFileStore());
    // The registry returns interfaces, so the casts confirm which concrete classes stand behind
    // them.
    EXPECT_NE(dynamic_cast<FileWriter*>(&r.GetFileStore()), nullptr);
    EXPECT_NE(dynamic_cast<DefaultSelectionStorage*>(&r.GetSelectionStorage()), nullptr);
}

}  // namespace
}  // namespace nf::test
