// A challenge round played in the "GameChallenge" scene with the real round controller: the
// live label, the third miss breaking the task and pausing the round a frame after it was
// judged, and a won round's result and stored flags.
#include "../gameplay/round_fixture.hpp"
#include "activity/challenge.hpp"
#include "activity/challenge_play.hpp"
#include "modes/challenge/challenge_game_controller.hpp"
#include "modes/challenge/challenge_results.hpp"
#include "modes/modes_registration.hpp"
#include "platform/analytics.hpp"
#include "support/bot_driver.hpp"

namespace nf::test {
namespace {

// Plays one task of one challenge node in the real scene. Play() builds both and keeps them as
// members, so a test can mark the task, push activities for the node or read the stored flags
// afterwards; the analytics events go to a recorder in memory.
class ChallengeRoundTest : public RoundTest {
public:
    std::shared_ptr<analytics::MemoryRecorder> events;
    ChallengeGameController* round = nullptr;
    ChallengeAchievementPtr task;
    ChallengePtr node;

    void SetUp() override {
        RoundTest::SetUp();
        RegisterModeComponents();
        events = analytics::Analytics::UseMemoryRecorder();
    }
    // Starts task "t" of node "c" with these filters on a chart of three notes.
    void Play(std::vector<FilterPtr> filters) {
        LevelController& lc = *LevelController::ins();
        Song s;
        // The same string goes to the task's song filter below, so the task accepts the song being
        // played.
        s.id = s.fileId = s.songName = "bot-song";
        lc.listSong = {s};
        lc.currentSongId = 0;
        lc.gameMode = GameMode::Challenge;
        task = std::make_shared<ChallengeAchievement>();
        task->id = "t";
        task->songFilter = SongFilter::CreateForSong("bot-song");
        task->filters = std::move(filters);
        node = std::make_shared<GeneralChallenge>();
        node->id = "c";
        node->challengeAchievements = {task};
        // Must come before the load: opened without a playing challenge, the scene goes straight
        // back to the road map.
        node->StartPlaying(task);
        ASSERT_TRUE(h->LoadScene("GameChallenge"));
        round = FindObjectOfType<ChallengeGameController>();
        ASSERT_NE(round, nullptr);
        // The inherited pointer and the typed one refer to the same round, so a test can use
        // either.
        gc = round;
        round->musicController = std::make_shared<VirtualRoundMusic>();
        round->musicController->presetChart = MakeChart(Singles(3, 2.0f, 0.5f));
        StepUntilPlaying();
    }
    std::string Label() { return FindObjectOfType<ChallengeGameLiveUpdate>()->txtChallengeGameInformation->text; }
    // The key joins the kind with the node and task ids set in Play(): "GetOver" reads
    // "ChallengeStorage_GetOver_c_t". A flag that was never stored reads as 0.
    int Flag(const std::string& kind) { return PlayerPrefs::GetInt("ChallengeStorage_" + kind + "_c_t", 0); }
};

TEST_F(ChallengeRoundTest, TheThirdMissBreaksTheTaskAndPausesUnderTheBrokenPanel) {
    // At the start 0 > 500 fails and shows red, while 0 < 3 holds and shows green. Two misses
    // still pass; the third makes 3 < 3 false and turns that line red.
    Play({ScoreFilter::Create(500, CompareMode::MORE_THAN), MissFilter::Create(3, CompareMode::LESS_THAN)});
    ASSERT_TRUE(round->isPlaying());
    EXPECT_EQ(Label(), "<color=#FF0000>Score > 500: 0</color>\n<color=#00FF00>Miss < 3: 0</color>");
    round->MissNote(0, 0.0f);
    round->MissNote(1, 0.0f);
    h->Step(1);
    EXPECT_EQ(Label(), "<color=#FF0000>Score > 500: 0</color>\n<color=#00FF00>Miss < 3: 2</color>");
    round->MissNote(2, 0.0f);
    h->Step(1);  // the third miss's event is judged at this dispatch
    EXPECT_EQ(Label(), "<color=#FF0000>Score > 500: 0</color>\n<color=#FF0000>Miss < 3: 3</color>");
    EXPECT_EQ(events->Count("IChallengeEvent:OnBrokeChallenge:c:t:playing"), 1u);
    EXPECT_EQ(round->gameState, GameController::GameState::PLAYING);
    h->Step(1);  // the broken activity reaches the controller one frame later
    EXPECT_EQ(round->gameState, GameController::GameState::PAUSE);
    EXPECT_TRUE(h->log.contains("Broke Challenge!!!"));
    // The argument true makes the search include inactive objects, so a missing panel and a hidden
    // one fail at different checks.
    auto* broken = FindObjectOfType<ChallengeBrokenGameResult>(true);
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->gameObject()->activeSelf());
    EXPECT_EQ(broken->txtContent->text, "<color=#FF0000>Score > 500: 0</color>\n<color=#FF0000>Miss < 3: 3</color>");
    EXPECT_TRUE(broken->btnUnlockWithAds->activeSelf());
}

TEST_F(ChallengeRoundTest, AWonRoundIsJudgedOnceAndShowsWinWithTheFlagsSet) {
    // With the rule "more than 0", a single counted win is enough, since 1 > 0.
    auto counter = std::make_shared<VolatineCountableFilter>();
    counter->count = 0;
    counter->compareModes = CompareMode::MORE_THAN;
    counter->targets = {MissFilter::UnlimitMissFilter()};
    // The first pass wins directly. The second marks the task as passed by ads first, and the win
    // must then set GetOver and clear GetOverByAds from 1 to 0.
    for (bool skippedFirst : {false, true}) {
        SCOPED_TRACE(skippedFirst);
        // The counter is shared by both passes; without this reset the second would end at 2
        // instead of 1.
        counter->currentCount = 0;
        Play({ScoreFilter::Create(5, CompareMode::MORE_THAN), MissFilter::Create(3, CompareMode::LESS_THAN), counter});
        if (skippedFirst) task->MarkGetOverByAds("c");
        EXPECT_EQ(Flag("GetOverByAds"), skippedFirst ? 1 : 0);
        RoundBot bot(RoundBot::Mode::OnLine);
        bot.Play(*h, *round, 1.0f / 60.0f, 60 * 20);
        h->Step(3);
        EXPECT_EQ(Flag("GetOver"), 1);
        EXPECT_EQ(Flag("GetOverByAds"), 0);
        EXPECT_EQ(counter->currentCount, 1) << "the result screen shows the handler's outcome";
        auto* result = FindObjectOfType<ChallengeGameResult>(true);
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(result->gameObject()->activeSelf());
        EXPECT_EQ(result->txtGameResult->text, "<color=#00FF00>WIN</color>");
        EXPECT_TRUE(result->btnNext->activeSelf());
        EXPECT_FALSE(result->btnReplay->activeSelf());
        EXPECT_FALSE(result->btnUnlockAndNext->activeSelf());  // the handler marked it first
        EXPECT_EQ(events->Count("IChallengeEvent:OnChallengeCollected:c:t"), 1u);
        // The second pass needs fresh preferences and a new recorder, so the fixture is cycled by
        // hand. The SetUp after the last pass is paired with the TearDown that GoogleTest runs
        // itself.
        TearDown();
        SetUp();
    }
}

TEST_F(ChallengeRoundTest, ABrokenTaskAfterTheSongsEndPausesNothing) {
    // The limit allows no miss at all: 0 < 1 holds and a single miss breaks the task.
    Play({MissFilter::Create(1, CompareMode::LESS_THAN)});
    RoundBot bot(RoundBot::Mode::OnLine);
    bot.Play(*h, *round, 1.0f / 60.0f, 60 * 20);
    ASSERT_EQ(round->gameState, GameController::GameState::PRE_GAME_OVER);
    auto record = round->GetRoundResultRecord();
    // Forces the break after the song is over, as 4 < 1 is false; the activity is then pushed
    // directly instead of coming from a missed note.
    record->MissCount = 4;
    GameActivityCenter::Instance().PushActivity(std::make_shared<ChallengeRoundActivity>(node, record));
    // One frame judges the record and the next brings the broken activity to the controller, which
    // must leave the state alone.
    h->Step(2);
    EXPECT_EQ(round->gameState, GameController::GameState::PRE_GAME_OVER);
    EXPECT_TRUE(h->log.contains("Broke Challenge after the round's end; nothing to pause"));
    EXPECT_FALSE(FindObjectOfType<ChallengeBrokenGameResult>(true)->gameObject()->activeSelf());
}

TEST_F(ChallengeRoundTest, WithoutAPlayingChallengeTheSceneOpensNothing) {
    // A bare scene under the road map's name is enough, because only the active scene's name is
    // checked.
    SceneManager::RegisterScene("Challenge", [] { SceneObject::Create("RoadMapMarker"); });
    ASSERT_TRUE(h->LoadScene("GameChallenge"));
    h->Step(3);
    EXPECT_TRUE(h->log.contains("GameChallenge has no playing challenge; back to the road map"));
    EXPECT_EQ(SceneManager::activeSceneName(), "Challenge");
}

}  // namespace
}  // namespace nf::test
