// The play context: week order, mode lists, sessions, stepping, replay, scene names, week
// edits and the stage preload.
#include <gtest/gtest.h>

#include "engine/core/harness.hpp"
#include "foundation/custom_song.hpp"
#include "foundation/resource_ids.hpp"
#include "progression_fixture.hpp"

namespace nf::test {
namespace {

using PlayContextTest = ProgressionTest;

// --- week order -----------------------------------------------------------------------------
struct WeekOrderCase {
    const char* name;
    // Read digit by digit from the left, where digit d names stored week d - 1: 21 means week 1,
    // then week 0.
    int order;
    std::vector<SongRow> stored;
    std::vector<std::string> ids;
    // The expected week numbers after renumbering, one for each entry of ids.
    std::vector<int> weeks;
};

TEST_F(PlayContextTest, WeekOrderListsNamedWeeksFirstAndRenumbersByRuns) {
    // After sorting, a new number starts wherever the stored week differs from that of the song
    // before. With 10, 11, 10 the third song gets number 2 although its stored week equals the
    // first one's. With order 10, the digit 1 picks week 0 and the digit 0 picks nothing, so the
    // song in week -1 comes last, with the songs no digit names.
    const std::vector<WeekOrderCase> cases = {
        {"default keeps the stored order", 123456789,
         {{"a", 0}, {"b", 1}, {"c", 2}, {"d", 3}, {"e", 4}, {"f", 5}, {"g", 6}, {"h", 7}, {"i", 8}},
         {"a", "b", "c", "d", "e", "f", "g", "h", "i"}, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"21 over weeks 0-3", 21, {{"a", 0}, {"b", 1}, {"c", 2}, {"d", 3}}, {"b", "a", "c", "d"}, {0, 1, 2, 3}},
        {"213 then the rest in stored order", 213, {{"a", 0}, {"b", 1}, {"c", 2}, {"d", 3}, {"e", 4}},
         {"b", "a", "c", "d", "e"}, {0, 1, 2, 3, 4}},
        {"the sign is ignored", -21, {{"a", 0}, {"b", 1}, {"c", 2}}, {"b", "a", "c"}, {0, 1, 2}},
        {"a repeated digit lists its week once", 2121, {{"a", 0}, {"b", 1}, {"c", 2}}, {"b", "a", "c"}, {0, 1, 2}},
        {"the digit 0 names no week", 10, {{"m", -1}, {"a", 0}}, {"a", "m"}, {0, 1}},
        {"unlisted weeks renumber by runs", 1, {{"x", 10}, {"y", 11}, {"z", 10}}, {"x", "y", "z"}, {0, 1, 2}},
        {"two songs of one week share a number", 21, {{"a", 0}, {"a2", 0}, {"b", 1}}, {"b", "a", "a2"}, {0, 1, 1}},
    };
    for (const WeekOrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before Context(), which already hands back a sorted list.
        GameConstants::SDWEEKSRT = c.order;
        LevelController& lc = Context(c.stored);
        EXPECT_EQ(Ids(lc.orderedSongList), c.ids);
        EXPECT_EQ(Weeks(lc.orderedSongList), c.weeks);
        // The remote event may come twice: the same order again gives the same list.
        lc.OnRemoteConfigLoad();
        // Sorting has to start from the stored list. Applying 21 to its own result would swap the
        // first two weeks back.
        EXPECT_EQ(Ids(lc.orderedSongList), c.ids);
        EXPECT_EQ(Weeks(lc.orderedSongList), c.weeks);
    }
}

TEST_F(PlayContextTest, ANewOrderAppliesToTheStoredWeeksAndTheCatalogueKeepsThem) {
    GameConstants::SDWEEKSRT = 21;
    LevelController& lc = Context({{"a", 0}, {"b", 1}, {"c", 2}, {"d", 3}});
    GameConstants::SDWEEKSRT = 123;
    // The list now reads b, a, c, d with weeks 0 to 3. Sorting that by 123 would leave it as it
    // is; a, b, c, d comes out only if the stored weeks are used.
    lc.OnRemoteConfigLoad();
    EXPECT_EQ(Ids(lc.orderedSongList), (std::vector<std::string>{"a", "b", "c", "d"}));
    // Renumbering touches the ordered copy; the catalogue keeps its own week numbers, or the next
    // order would have nothing stable to refer to.
    EXPECT_EQ(Weeks(lc.songData.listSong), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Ids(lc.listSong), Ids(lc.orderedSongList));   // the mode list follows
}

// --- mode lists -----------------------------------------------------------------------------
TEST_F(PlayContextTest, EachModeListsItsSongs) {
    // The first flag marks a song as free play only, the second says whether the note-up modes may
    // list it; left out, a song is in both story and note-up. The four rows cover the four
    // combinations.
    const std::vector<SongRow> catalogue = {
        {"plain", 0}, {"freeOnly", 0, true}, {"noNoteUp", 1, false, false}, {"freeNoNoteUp", 1, true, false}};
    struct Case {
        GameMode mode;
        std::vector<std::string> ids;
    };
    const std::vector<std::string> all = {"plain", "freeOnly", "noNoteUp", "freeNoNoteUp"};
    // Story drops the free-play-only songs, the note-up modes drop the songs without note-up, and
    // story note-up drops both, which leaves one song. The remaining catalogue modes filter
    // nothing.
    const std::vector<Case> cases = {
        {GameMode::StoryMode, {"plain", "noNoteUp"}},
        {GameMode::StoryModeNoteUp, {"plain"}},
        {GameMode::FreePlayNoteUp, {"plain", "freeOnly"}},
        {GameMode::EventMode, {"ev1", "ev2"}},
        {GameMode::CharacterTest, {"ct1"}},
        {GameMode::FreePlay, all},
        {GameMode::Challenge, all},
        {GameMode::PadLeapsFreePlay, all},
        {GameMode::FreePlayShottingGame, all},
        {GameMode::TwoVexler, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        LevelController& lc = LevelController::Create();
        lc.songData = Catalogue(catalogue);
        // The three sources share no id, so a list taken from the wrong one shows up at once.
        lc.eventSongData = Catalogue({{"ev1", 3}, {"ev2", 4}});
        lc.songDataCharacterTest = std::make_shared<SongData>(Catalogue({{"ct1", 0}}));
        lc.PrepareListSong();
        lc.SetGameMode(c.mode);
        EXPECT_EQ(Ids(lc.listSong), c.ids);
    }
}

TEST_F(PlayContextTest, TheCurrentModeDoesNotRebuildTheList) {
    LevelController& lc = Context({{"a", 0}, {"b", 0}}, GameMode::FreePlay);
    // Removing a song by hand leaves a mark: the size stays 1 as long as the list is kept and
    // returns to 2 when it is rebuilt from the catalogue.
    lc.listSong.pop_back();
    lc.SetGameMode(GameMode::FreePlay);
    EXPECT_EQ(lc.listSong.size(), 1u);
    lc.StartGame(GameMode::FreePlay, "a", false);
    EXPECT_EQ(lc.listSong.size(), 1u);
    lc.SetGameMode(GameMode::Challenge);
    EXPECT_EQ(lc.listSong.size(), 2u);
}

TEST_F(PlayContextTest, AMissingCharacterTestListGivesAnEmptyList) {
    LevelController& lc = Context({{"a", 0}}, GameMode::CharacterTest);
    // No character test data was set, so the mode has nothing to list. The calls below must cope
    // with that: the current song is a record with an empty id, and stepping or replaying returns
    // nothing.
    EXPECT_TRUE(lc.listSong.empty());
    lc.StartGame(GameMode::CharacterTest, "", false);
    EXPECT_FALSE(lc.HasCurrentSong());
    EXPECT_EQ(lc.GetCurrentSong().id, "");
    EXPECT_FALSE(lc.NextSong());
    EXPECT_FALSE(lc.ReplaySong());
}

// --- opening a session ----------------------------------------------------------------------
TEST_F(PlayContextTest, StartGameSelectsTheSongOfTheMode) {
    struct Case {
        const char* name;
        GameMode mode;
        std::string levelId;
        int currentWeek;
        int expectIndex;
        int expectWeek;
    };
    // Six songs in order: w0a, w0b, w1a, w1b, w2a, w2b. Week 2 therefore starts at index 4.
    // Starting w1b in free play moves currentWeek from 0 to 1, whereas story mode selects w1a at
    // index 2 and leaves currentWeek at 0.
    const std::vector<Case> cases = {
        {"story, empty id: first song of the current week", GameMode::StoryMode, "", 2, 4, 2},
        {"free play with an id: the week follows the song", GameMode::FreePlay, "w1b", 0, 3, 1},
        {"story with an id keeps the week", GameMode::StoryMode, "w1a", 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelController& lc = Context(TwoSongWeeks(3));
        lc.currentWeek = c.currentWeek;
        // These fields are filled with leftovers of an earlier session, so the checks below prove
        // that StartGame() resets them and did not just find them at their defaults.
        lc.isSwapCharacter = true;
        lc.currentScore = lc.weekScore = 7;
        lc.lastScoredWeek = 1;
        lc.numRevival = 2;
        lc.StartGame(c.mode, c.levelId, true);
        EXPECT_EQ(lc.currentSongId, c.expectIndex);
        EXPECT_EQ(lc.currentWeek, c.expectWeek);
        // The character swap survives into free play and is cleared for story mode.
        EXPECT_EQ(lc.isSwapCharacter, c.mode == GameMode::FreePlay);
        EXPECT_TRUE(lc.IsTryWeek());
        EXPECT_EQ(lc.numRevival, 0);
        EXPECT_EQ(lc.currentScore, 0);
        EXPECT_EQ(lc.weekScore, 0);
        EXPECT_EQ(lc.lastScoredWeek, -1);
    }
}

TEST_F(PlayContextTest, PrepareStartGameKeepsTheScores) {
    LevelController& lc = Context(TwoSongWeeks(2), GameMode::StoryMode);
    lc.currentScore = 300;
    lc.weekScore = 100;
    lc.lastScoredWeek = 0;
    // Selects the song as StartGame() does, w1a at index 2, but leaves the running totals alone,
    // so it suits a session that goes on rather than a new one.
    lc.PrepareStartGame(GameMode::StoryMode, "w1a", false);
    EXPECT_EQ(lc.currentSongId, 2);
    EXPECT_EQ(lc.currentScore, 300);
    EXPECT_EQ(lc.weekScore, 100);
    EXPECT_EQ(lc.lastScoredWeek, 0);
}

TEST_F(PlayContextTest, UnknownLevelIdsAndEmptyWeeksPlayTheFirstSong) {
    struct Case {
        const char* name;
        std::vector<SongRow> songs;
        GameMode mode;
        std::string levelId;
        int currentWeek;
        const char* log;
        std::string song;
    };
    // Each fallback ends at index 0 and leaves a log line. With an empty database index 0 has no
    // song behind it, so the index alone does not prove that there is something to play; the id
    // does.
    const std::vector<Case> cases = {
        {"unknown id", TwoSongWeeks(2), GameMode::FreePlay, "nope", 0, "Can not find level id nope", "w0a"},
        {"story week without songs", TwoSongWeeks(2), GameMode::StoryMode, "", 5, "Week 5 has no songs", "w0a"},
        {"empty database", {}, GameMode::StoryMode, "", 0, "Can not find level id ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture per case, so a line logged by an earlier case cannot satisfy this one.
        LogCapture log;
        LevelController& lc = Context(c.songs);
        lc.currentWeek = c.currentWeek;
        lc.StartGame(c.mode, c.levelId, false);
        EXPECT_TRUE(log.contains(c.log));
        EXPECT_EQ(lc.currentSongId, 0);
        EXPECT_EQ(lc.GetCurrentSong().id, c.song);
        lc.AddScore(100);   // no song: logged, nothing kept
        EXPECT_EQ(lc.currentScore, c.song.empty() ? 0 : 100);
    }
}

TEST_F(PlayContextTest, EventModePicksTheCopyInTheCurrentWeek) {
    LevelController& lc = LevelController::Create();
    // The same id sits at index 0 in week 0 and at index 2 in week 1. With currentWeek at 1 the
    // answer must be 2; a plain search for the first match would give 0.
    lc.eventSongData = Catalogue({{"shared", 0}, {"other", 1}, {"shared", 1}});
    lc.currentWeek = 1;
    lc.StartGame(GameMode::EventMode, "shared", false);
    EXPECT_EQ(lc.currentSongId, 2);
}

// --- stepping -------------------------------------------------------------------------------
TEST_F(PlayContextTest, NextSongStepsTheSessionAndRaisesTheProgress) {
    struct Case {
        const char* name;
        GameMode mode;
        bool tryWeek;
        std::string start;
        int maxWeek;
        std::optional<std::string> next;
        int index;
        int week;
        int progress;
    };
    // The songs w0a, w0b, w1a, w1b have indices 0 to 3. Leaving w0b in story mode clears week 0
    // and raises the progress to 1. In a try week the index still moves to 2, but the week stays 0
    // and no progress is stored. With a maximum week of 0 the session ends as well, yet the
    // cleared week does count.
    const std::vector<Case> cases = {
        {"free play, last song", GameMode::FreePlay, false, "w1b", 100000, std::nullopt, 3, 1, 0},
        {"free play, inside the list", GameMode::FreePlay, false, "w0b", 100000, "w1a", 2, 1, 0},
        {"story, end of week 0", GameMode::StoryMode, false, "w0b", 100000, "w1a", 2, 1, 1},
        {"story, inside week 0", GameMode::StoryMode, false, "w0a", 100000, "w0b", 1, 0, 0},
        {"story, last song of the list", GameMode::StoryMode, false, "w1b", 100000, std::nullopt, 3, 1, 1},
        {"try week ends with its week", GameMode::StoryMode, true, "w0b", 100000, std::nullopt, 2, 0, 0},
        {"beyond the playable weeks", GameMode::StoryMode, false, "w0b", 0, std::nullopt, 2, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Progress lives in the preferences, not in the controller. Without this, the 1 stored by
        // the end of week 0 would still be there for the next case, which expects 0.
        PlayerPrefs::DeleteAll();
        GameConstants::MAXWSIGAME = c.maxWeek;
        LevelController& lc = Context(TwoSongWeeks(2));
        lc.StartGame(c.mode, c.start, c.tryWeek);
        // Has to be back at 0 after every outcome, including those where no next song is returned.
        lc.numRevival = 1;
        std::optional<Song> next = lc.NextSong();
        // Compares ids as optionals, so "no next song" and "the wrong song" are both caught by one
        // check.
        EXPECT_EQ(next ? std::optional<std::string>(next->id) : std::nullopt, c.next);
        EXPECT_EQ(lc.currentSongId, c.index);
        EXPECT_EQ(lc.currentWeek, c.week);
        EXPECT_EQ(lc.numRevival, 0);
        EXPECT_EQ(LevelController::GetCurrentWeekUnlock(), c.progress);
    }
}

TEST_F(PlayContextTest, EventModeEndsWithItsWeek) {
    LevelController& lc = LevelController::Create();
    lc.eventSongData = Catalogue({{"e0", 0}, {"e1", 1}});
    lc.currentWeek = 0;
    lc.StartGame(GameMode::EventMode, "e0", false);
    EXPECT_FALSE(lc.NextSong());
    EXPECT_EQ(lc.currentSongId, 1);   // the index stays advanced
    // Finishing an event week leaves the unlock progress where it was, unlike the end of a story
    // week.
    EXPECT_EQ(LevelController::GetCurrentWeekUnlock(), 0);
}

TEST_F(PlayContextTest, NextSongWithACustomSongEndsTheSessionAndDropsIt) {
    LevelController& lc = Context(TwoSongWeeks(2));
    lc.StartGame(GameMode::FreePlay, "w0a", false);
    // An analysis without onsets or beats is enough, since this test plays no notes.
    lc.customSongData = std::make_shared<AnalysisResult>(std::vector<OnsetFeature>{}, std::vector<BeatFeature>{}, 1.0f);
    lc.customSong = MakeCustomSongRecord(lc.GetCurrentSong(), "/music/mine.ogg");
    EXPECT_FALSE(lc.NextSong());
    EXPECT_FALSE(lc.IsCustomSong());
    EXPECT_FALSE(lc.customSong);
    // The list is not stepped: w0a stays selected at index 0, and with the custom data gone it is
    // the current song again.
    EXPECT_EQ(lc.currentSongId, 0);
}

TEST_F(PlayContextTest, PreviousAndReplay) {
    LevelController& lc = Context(TwoSongWeeks(2));
    lc.StartGame(GameMode::FreePlay, "w0a", false);
    lc.numRevival = 2;
    // There is nothing before index 0, so no song comes back, but the revival count is reset all
    // the same.
    EXPECT_FALSE(lc.PreviousSong());
    EXPECT_EQ(lc.numRevival, 0);
    lc.StartGame(GameMode::FreePlay, "w1a", false);
    EXPECT_EQ(lc.PreviousSong()->id, "w0b");

    struct Case {
        GameMode mode;
        std::string replay;
    };
    // The story modes replay the week from its first song, so w1c leads back to w1a. The free
    // modes repeat the song that was just played.
    for (const Case& c : std::vector<Case>{{GameMode::StoryMode, "w1a"},
                                           {GameMode::StoryModeNoteUp, "w1a"},
                                           {GameMode::FreePlay, "w1c"},
                                           {GameMode::TwoVexler, "w1c"}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        std::vector<SongRow> songs = TwoSongWeeks(2);
        songs.push_back({"w1c", 1});
        LevelController& ctx = Context(songs);
        ctx.StartGame(c.mode, "w1c", false);   // the third song of week 1
        // Starting a story by id leaves currentWeek alone, so it is set by hand; the story replay
        // looks for the first song of that week.
        ctx.currentWeek = 1;
        ctx.currentScore = ctx.weekScore = 50;
        EXPECT_EQ(ctx.ReplaySong()->id, c.replay);
        EXPECT_EQ(ctx.GetCurrentSong().id, c.replay);
        EXPECT_EQ(ctx.currentScore, 0);
        EXPECT_EQ(ctx.weekScore, 0);
        EXPECT_EQ(ctx.lastScoredWeek, -1);
    }
}

TEST_F(PlayContextTest, RandomSongLeavesTheIndex) {
    LevelController& lc = Context(TwoSongWeeks(3));
    lc.StartGame(GameMode::FreePlay, "w1a", false);
    // Repeated because a single random pick could match index 2 by chance and hide a change of the
    // index.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(lc.SetRandomSong());
    EXPECT_EQ(lc.currentSongId, 2);
    LevelController& empty = Context({});
    EXPECT_FALSE(empty.SetRandomSong());
}

// --- scenes ---------------------------------------------------------------------------------
TEST_F(PlayContextTest, EachModeHasItsPlayScene) {
    const std::vector<std::pair<GameMode, std::string>> cases = {
        {GameMode::FreePlay, "Game"},
        {GameMode::StoryMode, "Game"},
        {GameMode::EventMode, "Game"},
        {GameMode::Challenge, "Game"},
        {GameMode::PadLeapsFreePlay, "PadLeapsGame"},
        {GameMode::FreePlayShottingGame, "ShottingGame"},
        {GameMode::CharacterTest, "GameCharTestSimulator"},
        {GameMode::FreePlayNoteUp, "GameDownToUp"},
        {GameMode::StoryModeNoteUp, "GameDownToUp"},
        {GameMode::TwoVexler, "GameTwoVexler"},
    };
    LevelController& lc = LevelController::Create();
    for (const auto& [mode, scene] : cases) {
        // Written directly instead of through SetGameMode(), since the scene name depends on the
        // mode and no song list is needed.
        lc.gameMode = mode;
        EXPECT_EQ(LevelController::GetSceneGameName(), scene) << static_cast<int>(mode);
    }
}

TEST_F(PlayContextTest, AMissingPlaySceneLogsClosesTheOverlayAndStays) {
    HeadlessHarness h;
    std::vector<std::string> toasts;
    int closes = 0;
    // The notice object is handed over, but it writes through pointers into these local variables,
    // which lets the test read what the player would have been shown.
    PlayerNotice::Set(std::make_unique<RecordingNotice>(&toasts, &closes));
    LevelController& lc = LevelController::Create();
    lc.gameMode = GameMode::PadLeapsFreePlay;   // a mode whose scene is not built
    EXPECT_FALSE(LevelController::LoadPlayScene());
    EXPECT_TRUE(h.log.contains("Scene \"PadLeapsGame\" is not in the game"));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(toasts, (std::vector<std::string>{kSceneMissingToast}));
    EXPECT_FALSE(OpenSceneOrStay("summer-event-7"));   // an event id is no scene either
    // The overlay is closed once per failed opening, so the second failure brings the count to 2.
    EXPECT_EQ(closes, 2);
    lc.gameMode = GameMode::FreePlay;
    // The same call succeeds once the mode's scene exists, so the failure above came from the
    // scene and not from the loader's state.
    EXPECT_TRUE(LevelController::LoadPlayScene());
}

// --- week edits -----------------------------------------------------------------------------
TEST_F(PlayContextTest, ChangeListSongWeekReplacesOneWeek) {
    struct Case {
        const char* name;
        std::string text;
        bool changed;
        std::vector<std::string> ids;
    };
    // The text is a target, a colon and ids separated by commas. "week1:w2a,w0a" swaps out w1a and
    // w1b where they stood, so w2a and w0a are then listed twice. Unknown ids drop out, which can
    // make a week shorter: "week0:zz,w1b" leaves one song in week 0.
    const std::vector<Case> cases = {
        {"one week, in place", "week1:w2a,w0a", true, {"w0a", "w0b", "w2a", "w0a", "w2a", "w2b"}},
        {"unknown ids are skipped", "week0:zz,w1b", true, {"w1b", "w1a", "w1b", "w2a", "w2b"}},
        {"the whole list", "all:w2b,nope,w0a", true, {"w2b", "w0a"}},
        {"no colon", "week1", false, {"w0a", "w0b", "w1a", "w1b", "w2a", "w2b"}},
        {"a week the list does not hold", "week9:w0a", false, {"w0a", "w0b", "w1a", "w1b", "w2a", "w2b"}},
        {"empty text", "", false, {"w0a", "w0b", "w1a", "w1b", "w2a", "w2b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        LevelController& lc = Context(TwoSongWeeks(3), GameMode::StoryMode);
        EXPECT_EQ(lc.ChangeListSongWeek(c.text), c.changed);
        EXPECT_EQ(Ids(lc.listSong), c.ids);
        // Both directions matter: a refused edit must log that the list was kept, and an accepted
        // one must not.
        EXPECT_EQ(log.contains("list kept"), !c.changed);
    }
}

TEST_F(PlayContextTest, JumpsGuardTheirInput) {
    LogCapture log;
    LevelController& lc = Context(TwoSongWeeks(2));
    LevelController::ChangeWeek(1);
    // Week 1 begins at index 2 in this list of four songs.
    EXPECT_EQ(lc.currentSongId, 2);
    LevelController::NextLevel();
    EXPECT_EQ(lc.currentSongId, 3);
    LevelController::NextLevel();   // past the end: kept
    EXPECT_EQ(lc.currentSongId, 3);
    LevelController::ChangeWeek(7);   // no songs: kept
    EXPECT_EQ(lc.currentSongId, 3);
    // Unlike a step past the end or a jump to an unknown week, an unknown id does not keep the
    // position: it falls back to the first song and logs that.
    LevelController::ChangeLevelId("gone");
    EXPECT_EQ(lc.currentSongId, 0);
    EXPECT_TRUE(log.contains("Can not find level id gone"));
}

// --- stage preload --------------------------------------------------------------------------
class PreloadOwner : public MonoBehaviour {};

TEST_F(PlayContextTest, StagePreload) {
    HeadlessHarness h;
    SceneObject* home = SceneObject::Create("Home");
    auto* owner = home->AddComponent<PreloadOwner>();
    struct Case {
        const char* name;
        std::vector<SongRow> songs;
        bool included;
        bool expect;
        bool loaded;
    };
    int musicPlays = 0;
    // Adds 1 only when a stage is passed, so a call with null would not count as music. The lambda
    // refers to a local variable, which is why the hook is cleared at the end of the test.
    LevelController::playStageMusic = [&musicPlays](SceneObject* stage) { musicPlays += stage != nullptr; };
    // The row's id also serves as the stage id here. A song marked as not packaged fails even
    // though its stage exists. A week without songs answers true with nothing loaded, since having
    // nothing to preload is no error.
    const std::vector<Case> cases = {
        {"packaged stage", {{"default", 0}}, true, true, true},
        {"not packaged", {{"default", 0}}, false, false, false},
        {"no such stage", {{"missing-stage", 0}}, true, false, false},
        {"unsafe id", {{"../default", 0}}, true, false, false},
        {"week without songs", {}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelController& lc = Context(c.songs);
        // front() on an empty vector is undefined behaviour, and the last case has no songs.
        if (!lc.listSong.empty()) lc.listSong.front().isIncludeInBuild = c.included;
        // Collects the answers instead of keeping the last one, so a callback that runs twice is
        // noticed.
        std::vector<bool> answers;
        lc.LoadMapData(*owner, false, [&answers](bool ok) { answers.push_back(ok); });
        // Gives a load that is spread over several frames time to finish before the answer is
        // checked.
        h.Step(90);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers.front(), c.expect);
        EXPECT_EQ(static_cast<bool>(lc.mapPreload), c.loaded);
        EXPECT_EQ(musicPlays, 0);   // asked without music
        if (!c.loaded) continue;
        // Already preloaded: answers at once, no new load; with music the stage's plays.
        const SceneObject* stage = lc.mapPreload.get();
        lc.LoadMapData(*owner, true, [&answers](bool ok) { answers.push_back(ok); });
        // No step since the second request, so the answer must have come during the call itself.
        ASSERT_EQ(answers.size(), 2u);
        EXPECT_TRUE(answers.back());
        EXPECT_EQ(lc.mapPreload.get(), stage);
        EXPECT_EQ(lc.mapPreloadId, "default");
        EXPECT_EQ(musicPlays, 1);
        // Back to 0 for the next case, whose first check expects that no music has played.
        musicPlays = 0;
    }
    LevelController::playStageMusic = nullptr;
}

TEST_F(PlayContextTest, OnlySafeIdsBecomeResourcePaths) {
    struct Case {
        const char* folder;
        const char* id;
        std::optional<std::string> path;
    };
    // An accepted id is joined to its folder with a slash, its upper and lower case unchanged.
    // Underscores and hyphens pass; an empty id, a leading dot and either kind of slash are
    // refused, so the path cannot leave its folder.
    const std::vector<Case> cases = {
        {kStageFolder, "first_light", "maps/first_light"},
        {kCharacterFolder, "hero-2", "chars/hero-2"},
        {kWeekSelectFolder, "Default", "weekselect/Default"},
        {kStageFolder, "../../etc/passwd", std::nullopt},
        {kCharacterFolder, "/abs", std::nullopt},
        {kWeekSelectFolder, "", std::nullopt},
        {kStageFolder, ".hidden", std::nullopt},
        {kCharacterFolder, "a/b", std::nullopt},
        {kCharacterFolder, "a\\b", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        LogCapture log;
        EXPECT_EQ(ResourcePathForId(c.folder, c.id), c.path);
        EXPECT_EQ(log.contains("is not a safe file name"), !c.path);
    }
}

TEST_F(PlayContextTest, MenuScenesNeverComeFromTheEventId) {
    const std::vector<std::pair<GameMode, std::string>> cases = {
        {GameMode::StoryMode, "Home"},
        {GameMode::StoryModeNoteUp, "Home"},
        {GameMode::EventMode, "Home"},
        {GameMode::FreePlay, "LevelSelect2"},
        {GameMode::FreePlayNoteUp, "LevelSelect2"},
        {GameMode::Challenge, "LevelSelect2"},
        {GameMode::PadLeapsFreePlay, "LevelSelectPadLeaps"},
        {GameMode::FreePlayShottingGame, "LevelSelectShottingGame"},
        {GameMode::CharacterTest, "CharacterSelect"},
        {GameMode::TwoVexler, "LevelSelectTwoVexler"},
    };
    LevelController& lc = LevelController::Create();
    // Stays set for the whole table, so each mode, event mode included, has to give its fixed menu
    // scene although an event id is present.
    lc.eventId = "shotting-";
    for (const auto& [mode, scene] : cases) {
        lc.gameMode = mode;
        EXPECT_EQ(LevelController::GetSceneMenuName(), scene) << static_cast<int>(mode);
    }
}

}  // namespace
}  // namespace nf::test
