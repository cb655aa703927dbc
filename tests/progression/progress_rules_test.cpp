// Progress, scores and unlock rules of the play context: the saved keys, the week rules,
// the week counts, mode keys, the event mode, the default characters, the booster switches
// and the clamps on remote and server values.
#include <gtest/gtest.h>

#include "engine/core/harness.hpp"
#include "foundation/game_static.hpp"
#include "foundation/player_profile_prefs.hpp"
#include "progression/advert_unlock.hpp"
#include "foundation/remote_limits.hpp"
#include "progression_fixture.hpp"

namespace nf::test {
namespace {

using ProgressRulesTest = ProgressionTest;

// Songs are played in the order w0a, w0b, w1a. The first session scores 100 + 100 in week 0 and 50
// in week 1, so the week keys hold 200 and 50 and the mode key holds the session total of 250.
// Each of the three keys keeps its own maximum.
TEST_F(ProgressRulesTest, StoryScoresRunOverSongsAndWeeksAndOnlyRise) {
    LevelController& lc = Context(TwoSongWeeks(2), GameMode::StoryMode);
    lc.StartGame(GameMode::StoryMode, "w0a", false);
    lc.AddScore(100);
    lc.NextSong();
    lc.AddScore(100);
    lc.NextSong();
    lc.AddScore(50);
    EXPECT_EQ(lc.currentScore, 250);
    EXPECT_EQ(PlayerPrefs::GetInt("high_score_week-0"), 200);
    EXPECT_EQ(PlayerPrefs::GetInt("high_score_week-1"), 50);
    EXPECT_EQ(PlayerPrefs::GetInt("high_score_mode-story"), 250);

    // A new, weaker session overwrites none of them.
    lc.StartGame(GameMode::StoryMode, "w0a", false);
    // This session reaches 10 in week 0, 20 in week 1 and 30 in total, each below its stored value
    // of 200, 50 and 250. Every key therefore has a chance to be lowered by mistake.
    lc.AddScore(10);
    lc.NextSong();
    lc.NextSong();
    lc.AddScore(20);
    EXPECT_EQ(PlayerPrefs::GetInt("high_score_week-0"), 200);
    EXPECT_EQ(PlayerPrefs::GetInt("high_score_week-1"), 50);
    EXPECT_EQ(PlayerPrefs::GetInt("high_score_mode-story"), 250);
}

// In these modes the score key is "high_score_" followed by the event id and the song id, with no
// separator added. The dash in "shotting-w0a" is part of the event id itself, and an empty id
// leaves the plain song key.
TEST_F(ProgressRulesTest, SongScoresAreKeptUnderTheModePrefix) {
    struct Case {
        GameMode mode;
        std::string eventId;
        std::string key;
    };
    for (const Case& c : std::vector<Case>{{GameMode::FreePlayShottingGame, "shotting-", "high_score_shotting-w0a"},
                                           {GameMode::FreePlay, "", "high_score_w0a"},
                                           {GameMode::PadLeapsFreePlay, "padleaps-", "high_score_padleaps-w0a"}}) {
        SCOPED_TRACE(c.key);
        LevelController& lc = Context(TwoSongWeeks(1));
        // The id goes in after Context, which creates a new controller for each case, and before
        // StartGame and AddScore, because the score key is built from it.
        lc.eventId = c.eventId;
        lc.StartGame(c.mode, "w0a", false);
        lc.AddScore(300);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), 300);
        // Preferences are not cleared between the cases, so this also shows that no earlier
        // free-play case has written the story total.
        EXPECT_FALSE(PlayerPrefs::HasKey("high_score_mode-story"));
    }
}

// The event id sits in a different place in each key: behind an underscore in note-up story,
// directly in front of the name in event mode, and nowhere in plain story. A change to one of
// these spellings would lose the progress players have already saved.
TEST_F(ProgressRulesTest, WeekProgressKeyFollowsModeAndEvent) {
    struct Case {
        GameMode mode;
        std::string eventId;
        std::string key;
    };
    for (const Case& c : std::vector<Case>{{GameMode::StoryModeNoteUp, "note-up", "current-week-unlock_note-up"},
                                           {GameMode::StoryMode, "", "current-week-unlock"},
                                           {GameMode::EventMode, "halloween", "halloweencurrent-week-unlock"}}) {
        SCOPED_TRACE(c.key);
        // Without this, progress written by an earlier case would still be there, and a read from
        // the wrong key could find a plausible number.
        PlayerPrefs::DeleteAll();
        LevelController& lc = LevelController::Create();
        lc.gameMode = c.mode;
        lc.eventId = c.eventId;
        PlayerPrefs::SetInt(c.key, 4);
        // The progress functions are static, yet they must follow the mode and event id just set
        // on the controller. The value 4 is written straight to the expected key, so the read
        // proves the key; 5 and 6 then prove that both writers use the same one.
        EXPECT_EQ(LevelController::GetCurrentWeekUnlock(), 4);
        LevelController::SetCurrentWeekUnlock(5);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), 5);
        LevelController::UnlockWeek(6);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key), 6);
    }
}

// Three questions are asked about the same moment: does the current song end a week, does that
// open a new week, and may the next song open. Ending a week is not enough to open one: with w0b
// and progress 0 the next week opens, while with progress 1 week 1 is already open and only the
// song answer stays true.
TEST_F(ProgressRulesTest, WeekRules) {
    struct Case {
        const char* name;
        GameMode mode;
        bool tryWeek;
        std::string song;
        int progress;
        int cuswpsm;
        bool clearWeek;
        bool unlockNextWeek;
        bool unlockSong;
    };
    // Each row changes little from a neighbour, so a failure points at one rule. The try-week row
    // has the song and progress of the second row but unlocks nothing. The w1b story row ends a
    // week with nothing behind it, so both unlock answers are false. The free-play rows never
    // clear a week, even on the last song.
    const std::vector<Case> cases = {
        {"story, last song of the list", GameMode::StoryMode, false, "w1b", 0, 0, true, false, false},
        {"story, end of a week above the progress", GameMode::StoryMode, false, "w0b", 0, 1, true, true, true},
        {"story, end of a week already unlocked", GameMode::StoryMode, false, "w0b", 1, 1, true, false, true},
        {"story, inside a week", GameMode::StoryMode, false, "w0a", 0, 1, false, false, true},
        {"try week", GameMode::StoryMode, true, "w0b", 0, 1, true, false, false},
        {"note-up story", GameMode::StoryModeNoteUp, false, "w0b", 0, 1, true, true, true},
        {"free play", GameMode::FreePlay, false, "w0b", 0, 1, false, false, false},
        {"free play, last song", GameMode::FreePlay, false, "w1b", 0, 1, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameConstants::CUSWPSM = c.cuswpsm;
        LevelController& lc = Context(TwoSongWeeks(2));
        lc.StartGame(c.mode, c.song, c.tryWeek);
        // The progress is written after StartGame because the key it goes to depends on the mode
        // that StartGame sets. Written earlier, it would land under the key of the mode Context
        // chose.
        LevelController::SetCurrentWeekUnlock(c.progress);
        EXPECT_EQ(lc.IsClearWeek(), c.clearWeek);
        EXPECT_EQ(lc.CanUnlockNextWeek(), c.unlockNextWeek);
        EXPECT_EQ(lc.CanUnlockSong(), c.unlockSong);
    }
}

// Week numbers start at 0 and banner weeks follow the local ones. Six local weeks give a last
// local week of 5, and two banner weeks raise the last week to 7. The banner index counts from the
// week after the last local one, so week 6 is banner 0 and week 7 is banner 1.
TEST_F(ProgressRulesTest, WeekCountsWithBannerWeeks) {
    LevelController& lc = Context(TwoSongWeeks(6), GameMode::StoryMode);
    LevelController::bannerWeekCount = [] { return 2; };
    EXPECT_EQ(lc.GetMaxWeekLocal(), 5);
    EXPECT_EQ(lc.GetMaxWeek(), 7);
    lc.currentWeek = 6;
    EXPECT_EQ(lc.GetWeekBannerIndex(), 0);
    lc.currentWeek = 7;
    EXPECT_EQ(lc.GetWeekBannerIndex(), 1);
    EXPECT_EQ(lc.GetListWeekName(), (std::vector<std::string>{"Singer 0", "Singer 1", "Singer 2", "Singer 3",
                                                               "Singer 4", "Singer 5"}));
    // The limit is a last week number, not a count: a limit of 3 keeps weeks 0 to 3, hence four
    // names. The singer names come from the local weeks alone, and banner weeks add none.
    GameConstants::MAXWSIGAME = 3;
    EXPECT_EQ(lc.GetMaxWeekLocal(), 3);
    EXPECT_EQ(lc.GetListWeekName().size(), 4u);
}

TEST_F(ProgressRulesTest, WeekCountsOfAnEmptyListAreLoggedNotIndexed) {
    LogCapture log;
    LevelController& lc = Context({}, GameMode::StoryMode);
    // With no songs the last week number is -1, one below the first valid week. Code that indexes
    // by it must test for that first; the week rules below answer false.
    EXPECT_EQ(lc.GetMaxWeekLocal(), -1);
    EXPECT_EQ(lc.GetMaxWeek(), -1);
    EXPECT_TRUE(lc.GetListWeekName().empty());
    EXPECT_FALSE(lc.CanUnlockNextWeek());
    EXPECT_FALSE(lc.IsClearWeek());
    EXPECT_TRUE(log.contains("GetMaxWeekLocal: the song list is empty"));
}

// Two sets of keys are checked: those GetSongIdKey picks from the current mode, and those the
// GameStatic helpers build. They differ for TwoVexler, where the mode gives the plain song id but
// the helper appends "-2vexler". The pad-leaps key puts similar text in front, so the two must not
// be mixed up.
TEST_F(ProgressRulesTest, ModeKeysAreDistinct) {
    struct Case {
        GameMode mode;
        std::string key;
    };
    LevelController& lc = LevelController::Create();
    for (const Case& c : std::vector<Case>{{GameMode::PadLeapsFreePlay, "-2vexlersong"},
                                           {GameMode::FreePlayShottingGame, "shotting-song"},
                                           {GameMode::TwoVexler, "song"},
                                           {GameMode::FreePlay, "song"},
                                           {GameMode::StoryMode, "song"}}) {
        lc.gameMode = c.mode;
        EXPECT_EQ(lc.GetSongIdKey("song"), c.key) << static_cast<int>(c.mode);
    }
    const std::vector<std::string> keys = {
        GameStatic::MakeKeyForShottingGameMode("song"), GameStatic::MakeKeyForPadLeapsMode("song"),
        GameStatic::MakeKeyForTwoVexlerMode("song"), GameStatic::MakeKeyForCharacterTestMode("song", "hero"), "song"};
    EXPECT_EQ(keys, (std::vector<std::string>{"shotting-song", "-2vexlersong", "song-2vexler", "ctest-hero-song", "song"}));
    // Keys are unlocked one by one and only the later ones are tested, since the earlier ones are
    // already open. The plain "song" comes last, so it is checked after each of the four decorated
    // keys and would show a helper that also unlocks the base song.
    for (size_t i = 0; i < keys.size(); ++i) {
        GameStatic::UnlockSong(keys[i]);
        for (size_t j = i + 1; j < keys.size(); ++j) EXPECT_FALSE(GameStatic::isSongUnlock(keys[j])) << keys[j];
    }
}

TEST_F(ProgressRulesTest, EventModeKeepsItsOwnProgress) {
    LevelController& lc = Context(TwoSongWeeks(2), GameMode::StoryMode);
    lc.eventSongData = Catalogue({{"e0", 0}, {"e1", 1}});
    lc.eventSongData.eventData = {{"eventId", "spring"}};
    // The two progress values differ on purpose. Week 1 after entering can only come from the
    // event's key, and week 0 after quitting from the story key; equal values would hide a mix-up.
    PlayerPrefs::SetInt("springcurrent-week-unlock", 1);
    PlayerPrefs::SetInt("current-week-unlock", 0);
    lc.EnterEventMode();
    EXPECT_EQ(lc.gameMode, GameMode::EventMode);
    EXPECT_EQ(lc.eventId, "spring");
    EXPECT_EQ(lc.currentWeek, 1);
    EXPECT_EQ(Ids(lc.listSong), (std::vector<std::string>{"e0", "e1"}));
    lc.StartGame(GameMode::EventMode, "e1", false);
    lc.AddScore(40);
    EXPECT_EQ(PlayerPrefs::GetInt("high_score_springe1"), 40);
    // Quitting has to restore four things together: mode, week, event id and song list. An event
    // id left behind would keep steering story progress and scores to the event's keys.
    lc.QuitEventMode();
    EXPECT_EQ(lc.gameMode, GameMode::StoryMode);
    EXPECT_EQ(lc.currentWeek, 0);
    EXPECT_EQ(lc.eventId, "");
    EXPECT_EQ(Ids(lc.listSong), (std::vector<std::string>{"w0a", "w0b", "w1a", "w1b"}));
}

TEST_F(ProgressRulesTest, BoosterSwitches) {
    LevelController& lc = LevelController::Create();
    // The loop runs over the numeric values from 0 up to TwoVexler, inclusive. A mode added after
    // TwoVexler would not be covered until this bound is moved.
    for (int m = 0; m <= static_cast<int>(GameMode::TwoVexler); ++m) {
        lc.gameMode = static_cast<GameMode>(m);
        const bool expect = lc.gameMode != GameMode::PadLeapsFreePlay && lc.gameMode != GameMode::FreePlayShottingGame;
        EXPECT_EQ(lc.HasGhostTappingItem(), expect) << m;
    }
    struct Case {
        const char* remote;
        bool on;
    };
    // A missing value, "0" and text that is not a number all leave the booster off; only the "1"
    // row turns it on.
    for (const Case& c : std::vector<Case>{{nullptr, false}, {R"({"OLSBT": "1"})", true}, {R"({"OLSBT": "0"})", false},
                                           {R"({"OLSBT": "lots"})", false}}) {
        // The remote values are shared by the whole process, so each row starts from none.
        // Otherwise the "1" of the second row could still answer for a later one.
        analytics::RemoteValues::Instance().Reset();
        if (c.remote) {
            ASSERT_TRUE(analytics::RemoteValues::Instance().LoadFromText(c.remote, "test"));
        }
        EXPECT_EQ(lc.HasLuckyStarBoostItem(), c.on) << (c.remote ? c.remote : "none");
    }
}

// --- default characters ---------------------------------------------------------------------
TEST_F(ProgressRulesTest, DefaultCharactersUnlockWithTheirFirstTestSongOnce) {
    HeadlessHarness h;
    // The store is a scene component, and the default characters are unlocked only while an
    // instance of it exists. The next test shows the same call doing nothing without it.
    SceneObject::Create("Store")->AddComponent<GameStatic>();
    LevelController& lc = LevelController::Create();
    lc.characterConfig = CharacterConfigFromJsonText(
        R"({"characterData": [{"characterID": "hero", "songIds": ["s1", "s2"]},
                              {"characterID": "Brasko", "songIds": []},
                              {"characterID": "extra", "songIds": ["s9"]}]})",
        "CharacterConfig");
    ASSERT_TRUE(lc.characterConfig);
    const int priceBefore = GameStatic::getNumberAdsNeedToUnLock(GameStatic::getTotalNumberSongUnlock());
    // Repeating the call must leave the count of open songs alone, because that count sets the
    // price of the next song: with no song open it is 1 advert, with one open it is 3. Counting
    // hero's test song again on each opening would raise the price for nothing.
    for (int open = 0; open < 3; ++open) lc.UnlockCharacterDefault();   // the roster opens three times
    EXPECT_TRUE(PlayerProfilePrefs::IsCharacterUnlocked("hero"));
    EXPECT_TRUE(PlayerProfilePrefs::IsCharacterUnlocked("Brasko"));   // no test songs, still unlocked
    EXPECT_FALSE(PlayerProfilePrefs::IsCharacterUnlocked("Gorvane"));  // not in the roster
    EXPECT_FALSE(PlayerProfilePrefs::IsCharacterUnlocked("extra"));    // not a default
    EXPECT_TRUE(GameStatic::isSongUnlock("ctest-hero-s1"));
    EXPECT_FALSE(GameStatic::isSongUnlock("ctest-hero-s2"));
    EXPECT_EQ(GameStatic::getTotalNumberSongUnlock(), 1);   // counted once, not three times
    EXPECT_EQ(GameStatic::getNumberAdsNeedToUnLock(GameStatic::getTotalNumberSongUnlock()), 3);
    EXPECT_EQ(priceBefore, 1);

    lc.currentCharacterIndex = 1;
    EXPECT_EQ(lc.GetCurrentCharacter()->characterID, "Brasko");
    // The roster has three entries, so index 3 is the first one past the end. The lookup answers
    // with null there, and callers have to test the result before using it.
    lc.currentCharacterIndex = 3;
    EXPECT_FALSE(lc.GetCurrentCharacter());
}

// Both conditions are tested in turn: first neither roster nor store, then a roster without a
// store. In either case the call returns quietly and writes neither a character nor a song.
TEST_F(ProgressRulesTest, DefaultCharactersNeedTheStoreAndARoster) {
    LevelController& lc = LevelController::Create();
    lc.UnlockCharacterDefault();   // no roster, no store: nothing
    lc.characterConfig = CharacterConfigFromJsonText(R"({"characterData": [{"characterID": "hero"}]})", "c");
    lc.UnlockCharacterDefault();   // no store instance: nothing
    EXPECT_FALSE(PlayerProfilePrefs::IsCharacterUnlocked("hero"));
    EXPECT_EQ(GameStatic::getTotalNumberSongUnlock(), 0);
}

// A fault in the whole text gives no roster at all, while a fault in one entry costs only that
// entry. In the last row entry 0 has a number as its id and is dropped with its index in the log,
// and entry 1 is kept, so the count is 1.
TEST_F(ProgressRulesTest, ARosterTextWithFaultsNamesThePlace) {
    struct Case {
        const char* text;
        const char* log;
        int count;   // -1: no roster
    };
    for (const Case& c : std::vector<Case>{{"not json", "roster.json: not a JSON object", -1},
                                           {R"({"characterData": 3})", "\"characterData\" is missing or not a list", -1},
                                           {R"({"characterData": [{"characterID": 1}, {"characterID": "a"}]})",
                                            "roster.json: characterData[0] has no text \"characterID\"", 1}}) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        auto roster = CharacterConfigFromJsonText(c.text, "roster.json");
        EXPECT_TRUE(log.contains(c.log));
        EXPECT_EQ(roster ? static_cast<int>(roster->characterData.size()) : -1, c.count);
    }
}

// --- values from outside, clamped -----------------------------------------------------------
TEST_F(ProgressRulesTest, OutOfRangeRemoteValuesAreClampedWithALog) {
    struct Case {
        const char* name;
        // Setting and reading are separate functions so that both run inside the loop, after the
        // constants are reset and the log capture has begun. The two DGDMODE rows read through
        // different routes, ResetDifficulty and OnRemoteConfigLoad, and both have to clamp to
        // 0..2.
        std::function<void()> set;
        std::function<int()> read;
        int expect;
        const char* log;
    };
    const std::vector<Case> cases = {
        {"DGDMODE above hard", [] { GameConstants::DGDMODE = 7; },
         [] {
             LevelController& lc = LevelController::Create();
             lc.ResetDifficulty();
             return lc.gameDifficultMode;
         },
         2, "DGDMODE 7 is out of range; using 2"},
        {"DGDMODE below easy", [] { GameConstants::DGDMODE = -1; },
         [] {
             LevelController& lc = LevelController::Create();
             lc.OnRemoteConfigLoad();
             return lc.gameDifficultMode;
         },
         0, "DGDMODE -1 is out of range; using 0"},
        {"MAXWSIGAME negative", [] { GameConstants::MAXWSIGAME = -4; }, [] { return ProgressionLimits::MaxWeekInGame(); },
         0, "MAXWSIGAME -4 is out of range; using 0"},
        {"unlock week below -1", [] {}, [] { return ProgressionLimits::UnlockWeek("THMUW", -9); }, -1,
         "THMUW -9 is out of range; using -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameConstants::ResetToDefaults();
        LogCapture log;
        c.set();
        EXPECT_EQ(c.read(), c.expect);
        EXPECT_TRUE(log.contains(c.log));
    }
    // Built-in values must pass without a message. A log line here would mean that a default lies
    // outside its own range.
    LogCapture quiet;
    GameConstants::ResetToDefaults();
    EXPECT_EQ(ProgressionLimits::DefaultDifficulty(), 1);
    EXPECT_TRUE(quiet.texts().empty());
}

TEST_F(ProgressRulesTest, AdvertPricesOfSongsStayWithin0To100) {
    struct Case {
        int stored;
        int used;
        bool logged;
    };
    // Both ends of the range belong to it: 0 and 100 are kept without a log line, while -3 and 500
    // move to the nearest end and are logged.
    for (const Case& c : std::vector<Case>{{500, 100, true}, {-3, 0, true}, {100, 100, false}, {0, 0, false}, {7, 7, false}}) {
        SCOPED_TRACE(c.stored);
        LogCapture log;
        // The number is pasted into the JSON, so the first row reads "costAds": 500. The clamp is
        // therefore tested where song data is loaded, not where the price is later used.
        const std::string text =
            R"({"listSong": [{"id": "pricey", "costAds": )" + std::to_string(c.stored) + "}]}";
        SongData data = music::SongDataFromJsonText(text);
        ASSERT_EQ(data.listSong.size(), 1u);
        EXPECT_EQ(data.listSong.front().costAds, c.used);
        EXPECT_EQ(log.contains("Song \"pricey\": costAds"), c.logged);
    }
}

TEST_F(ProgressRulesTest, TestModeOnlyInTestBuilds) {
    // The flag alone does not switch test mode on. With NDEBUG defined it has no effect, so the
    // expected answer depends on how this file is compiled.
    GameConstants::TEST_MODE = true;
#ifdef NDEBUG
    EXPECT_FALSE(TestModeActive());
#else
    EXPECT_TRUE(TestModeActive());
#endif
    GameConstants::TEST_MODE = false;
    EXPECT_FALSE(TestModeActive());
}

// --- adverts towards an unlock ---------------------------------------------------------------
class ScriptedAds : public AdsManager {
public:
    std::vector<char> script;   // 's' watched, 'k' skipped, 'f' no advert
    size_t next = 0;
    // One letter is used up per request, and a script that has run out answers as if no advert
    // were available. The callback runs before this function returns, so a test can check the
    // result straight after the call.
    void ShowRewardedAd(Callback success, Callback fail, Callback skip, bool) override {
        const char step = next < script.size() ? script[next++] : 'f';
        if (step == 's' && success) success();
        if (step == 'k' && skip) skip();
        if (step == 'f' && fail) fail();
    }
};

TEST_F(ProgressRulesTest, AdvertsUnlockASongAtItsPrice) {
    std::vector<std::string> toasts;
    int closes = 0;
    PlayerNotice::Set(std::make_unique<RecordingNotice>(&toasts, &closes));
    auto ads = std::make_unique<ScriptedAds>();
    // The script is filled in before the move, since ads is empty afterwards. From a price of 3,
    // the watched adverts leave 2, 1 and 0; the skipped and the missing one in between leave the
    // count at 2.
    ads->script = {'s', 'k', 'f', 's', 's'};
    AdsManager::SetInstance(std::move(ads));
    GameStatic::UnlockSong("starter");   // one song open: the next costs three adverts
    EXPECT_EQ(AdvertUnlock::AdvertsLeft("song"), 3);
    std::vector<AdvertUnlock::Outcome> outcomes;
    for (int i = 0; i < 5; ++i)
        AdvertUnlock::WatchTowards("song", [&outcomes](AdvertUnlock::Outcome o) { outcomes.push_back(o); });
    using O = AdvertUnlock::Outcome;
    EXPECT_EQ(outcomes, (std::vector<O>{O::Counted, O::Skipped, O::NoAdvert, O::Counted, O::Unlocked}));
    EXPECT_TRUE(GameStatic::isSongUnlock("song"));
    EXPECT_EQ(GameStatic::getNumberAdsOfSong("song"), 3);
    EXPECT_EQ(AdvertUnlock::AdvertsLeft("song"), 0);
    // Only the missing advert produces a toast. Skipping, counting and unlocking are reported
    // through the outcome callback alone.
    EXPECT_EQ(toasts, (std::vector<std::string>{AdvertUnlock::kNoAdvertToast}));
}

}  // namespace
}  // namespace nf::test
