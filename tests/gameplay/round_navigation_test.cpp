// The way out of a round: next song, replay, home, the held background load, the booster
// offer after a replay from the game-over screen, and the round's progression reports.
#include "activity/progression_reporter.hpp"
#include "gameplay/game_over_controller.hpp"
#include "round_fixture.hpp"

namespace nf::test {
namespace {

using GS = GameController::GameState;

class NavigationTest : public RoundTest {
protected:
    void SetUp() override {
        RoundTest::SetUp();
        UseMarkerScenes();
        ProgressionReporter::Instance().SetSink(nullptr);
    }
    void TearDown() override {
        ProgressionReporter::Instance().SetSink(nullptr);
        RoundTest::TearDown();
    }
    auto& LastReport() {
        return static_cast<ProgressionReporter::LastEvent&>(ProgressionReporter::Instance().Sink());
    }
    void TwoSongs() {
        LevelController& lc = *LevelController::ins();
        Song second = lc.listSong.front();
        second.id = second.fileId = "second-song";
        lc.listSong.push_back(second);
    }
};

TEST_F(NavigationTest, LeavingAtTheEndOfTheListGoesToTheModesReturnScene) {
    struct Case {
        GameMode mode;
        std::string eventId;
        std::string scene;
    };
    const Case cases[] = {{GameMode::FreePlay, "", "LevelSelect2"},
                          {GameMode::StoryMode, "", "Home"},
                          {GameMode::FreePlay, "week-event", "week-event"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Load(MakeChart(Singles(2, 6.0f, 0.5f)));
        LevelController::ins()->gameMode = c.mode;
        LevelController::ins()->currentSongId = 0;
        LevelController::ins()->eventId = c.eventId;
        h->Step(2);
        gc->NextLevel();  // the only song: nothing comes next
        EXPECT_EQ(gc->gameState, GS::PRE_GAME_OVER);
        EXPECT_EQ(LastReport().kind, "complete");
        EXPECT_EQ(LastReport().name, "song_index_0");
        h->Step(90);
        EXPECT_EQ(SceneManager::activeSceneName(), c.scene);
        SetUp();
    }
}

TEST_F(NavigationTest, NextLevelMovesThePlayContextAndReloadsThePlayScene) {
    Load(MakeChart(Singles(2, 6.0f, 0.5f)));
    TwoSongs();
    h->Step(2);
    EXPECT_EQ(LastReport().kind, "start");
    Handle<GameController> old = gc;
    gc->NextLevel();
    EXPECT_EQ(LevelController::ins()->currentSongId, 1);
    // The start-game routine waits its loading delay, then loads the play scene.
    const float seconds = SecondsUntil([&] { return !old.alive(); }, 60 * 6);
    ASSERT_GE(seconds, 0.0f);
    EXPECT_LE(seconds, 2.0f);
    h->Step(1);
    GameController* next = FindObjectOfType<GameController>();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, gc);
    EXPECT_EQ(next->songID, "second-song");
}

TEST_F(NavigationTest, NoteUpFreePlayContinuesInFreePlayWhenTheNextNoteUpIsLocked) {
    Load(MakeChart(Singles(2, 6.0f, 0.5f)));
    TwoSongs();
    LevelController::ins()->gameMode = GameMode::FreePlayNoteUp;
    h->Step(2);
    gc->NextLevel();
    EXPECT_EQ(LevelController::ins()->gameMode, GameMode::FreePlay);
}

TEST_F(NavigationTest, TheBackgroundLoadStartsOnceAndActivatesOnlyWhenAllowed) {
    Load(MakeChart(Singles(2, 6.0f, 0.5f)));
    h->Step(2);
    gc->StartLoadNextLevel();
    auto first = gc->nextSceneLoad;
    gc->StartLoadNextLevel();
    EXPECT_EQ(gc->nextSceneLoad, first);
    h->Step(5);
    EXPECT_EQ(FindObjectOfType<GameController>(), gc);  // held back
    Handle<GameController> old = gc;
    gc->ReplayLevel();  // no advert is ready: the scene change goes on at once
    EXPECT_EQ(gc->gameState, GS::PRE_GAME_OVER);
    h->Step(60);
    GameController* again = FindObjectOfType<GameController>();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(old.alive());   // by handle: the new one may live where the old one was
    EXPECT_NE(Handle<GameController>(again), old);
}

TEST_F(NavigationTest, ReplayFromGameOverOffersABoosterBeforeTheNewScene) {
    Load(MakeChart(Singles(2, 6.0f, 0.5f)));
    h->Step(2);
    auto* over = gc->gGameOver->GetComponent<GameOverController>();
    ASSERT_NE(over, nullptr);
    over->isReplayPress = true;
    gc->ReplayLevel();
    h->Step(60);
    EXPECT_TRUE(over->offerShown);
    EXPECT_EQ(over->offeredItem, BoostType::Health);  // the only booster the context can offer
    EXPECT_EQ(FindObjectOfType<GameController>(), gc);  // waits for the offer's answer
    // Compared by handle: the new scene's controller may be allocated where the old one was.
    Handle<GameController> old = gc;
    gc->AllowActiveScene();
    h->Step(2);
    EXPECT_FALSE(old.alive());
    EXPECT_NE(Handle<GameController>(FindObjectOfType<GameController>()), old);
}

TEST_F(NavigationTest, ALostRoundReportsItsFailureWithTheScore) {
    Load(MakeChart(Singles(30, 0.5f, 0.3f)));
    StepUntilPlaying();
    gc->score = 17;
    h->Step(60 * 8);
    ASSERT_EQ(gc->gameState, GS::GAME_OVER);
    EXPECT_EQ(LastReport().kind, "fail");
    EXPECT_EQ(LastReport().score, 17);
}

}  // namespace
}  // namespace nf::test
