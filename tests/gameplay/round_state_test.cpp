// The round's state machine, count-in, pause and resume, speeds, time skips, the end of the
// song, game over and revival.
#include "round_fixture.hpp"

#include "gameplay/tutorial_controller.hpp"

namespace nf::test {
namespace {

using GS = GameController::GameState;
// One frame at 60 per second. The timing checks below allow 2.5 frames, about 0.04 s, because a
// wait can only be seen to end on a stepped frame.
constexpr float kFrame = 1.0f / 60.0f;

class RoundStateTest : public RoundTest {};

// ---- count-in ----

TEST_F(RoundStateTest, CountInWaitsAndMusicStartFollowTheTravelTime) {
    struct Case {
        float timeMoving;
        float untilPlaying;  // from the start of the count-in
        float untilMusic;
    };
    // Above 3 s the first wait is timeMoving - 3 and the music starts 2 x timeMoving - 3 after
    // the count-in; at exactly 3 the boxes move at once and the music comes 3 s later.
    const Case cases[] = {{4.0f, 1.0f, 5.0f}, {3.0f, 0.0f, 3.0f}, {1.504f, 1.496f, 3.0f}};
    // The short row shows the other branch: below 3 s the wait is 3 - timeMoving, so 1.504 waits
    // 1.496 s and the music follows 1.504 s later, at 3.0. The long row waits 4 - 3 = 1 s and has
    // its music at 2 x 4 - 3 = 5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeMoving);
        LoadHeld(MakeChart(Singles(4, 8.0f, 0.5f)));
        // The travel time is changed while the audio is still held back, so the count-in has not
        // begun and will use the new value.
        gc->timeMoving = c.timeMoving;
        ReleaseAudio();
        h->Step(1);  // the audio is ready: the round starts, the count-in waits for the frame end
        ASSERT_TRUE(gc->isStarted);
        const float playing = SecondsUntil([&] { return gc->isPlaying(); });
        // The second search starts where the first one stopped, so the two are added to give the
        // time from the start of the count-in.
        const float music = playing + SecondsUntil([&] { return gc->musicController->IsPlaying(); });
        EXPECT_NEAR(playing, c.untilPlaying, 2.5f * kFrame);
        EXPECT_NEAR(music, c.untilMusic, 2.5f * kFrame);
        // GoogleTest calls SetUp once per test, so a loop over cases calls it again itself; the
        // next case then begins from a newly prepared fixture.
        SetUp();
    }
}

TEST_F(RoundStateTest, ResumeBeforeAnyBoxMovedRepeatsTheFullCountInAfterwardsThreeSeconds) {
    LoadHeld(MakeChart(Singles(8, 6.0f, 0.5f)));
    ReleaseAudio();
    h->Step(10);  // inside the first wait of the count-in
    gc->PauseGame();
    EXPECT_EQ(gc->gameState, GS::PAUSE);
    // Two seconds outlast what is left of the first wait. Its end has to notice the pause and
    // leave the state alone. containerTime still at 0 shows that no box has moved, which is the
    // situation the next resume is tested in.
    h->Step(120);  // the first count-in ends without entering PLAYING
    EXPECT_EQ(gc->gameState, GS::PAUSE);
    EXPECT_FLOAT_EQ(gc->containerTime, 0.0f);
    gc->ResumeGame();
    EXPECT_EQ(gc->gameState, GS::PREPARING);
    const float full = SecondsUntil([&] { return gc->isPlaying(); });
    // The resume begins the whole wait of 3 - timeMoving again and does not go on with the part
    // that was left when the pause came.
    EXPECT_NEAR(full, 3.0f - gc->timeMoving, 2.5f * kFrame);

    h->Step(180);  // the boxes have moved and the music plays
    ASSERT_TRUE(gc->musicController->IsPlaying());
    gc->PauseGame();
    EXPECT_FALSE(gc->musicController->IsPlaying());
    gc->ResumeGame();
    // Once boxes have moved, the wait is a flat 3 s whatever the travel time is. Compare the first
    // resume above, where timeMoving was taken off.
    const float shortWait = SecondsUntil([&] { return gc->isPlaying(); });
    EXPECT_NEAR(shortWait, 3.0f, 2.5f * kFrame);
    EXPECT_TRUE(gc->musicController->IsPlaying());  // played at once with the resume count-in
}

// Neither the pause button nor its resume may change PAUSE_TUTORIAL. ResumeTutorial leaves it, and
// goes straight to PLAYING with no step through PREPARING, so the state and the music can be
// checked without stepping a frame.
TEST_F(RoundStateTest, TutorialPauseOutranksThePauseButton) {
    Load(MakeChart(Singles(8, 6.0f, 0.5f)));
    StepUntilPlaying();
    gc->PauseTutorial();
    EXPECT_EQ(gc->gameState, GS::PAUSE_TUTORIAL);
    gc->PauseGame();
    EXPECT_EQ(gc->gameState, GS::PAUSE_TUTORIAL);
    gc->ResumeGame();
    EXPECT_EQ(gc->gameState, GS::PAUSE_TUTORIAL);
    gc->ResumeTutorial();
    EXPECT_EQ(gc->gameState, GS::PLAYING);
    EXPECT_TRUE(gc->musicController->IsPlaying());
}

TEST_F(RoundStateTest, AppBackgroundPausesOnlyWhilePlayingAndResumesOnlyFromPause) {
    LoadHeld(MakeChart(Singles(8, 6.0f, 0.5f)));
    h->engine().SetPaused(true);  // PREPARING: nothing happens
    EXPECT_EQ(gc->gameState, GS::PREPARING);
    h->engine().SetPaused(false);
    EXPECT_EQ(gc->gameState, GS::PREPARING);
    // The audio is still held, so coming back from the background must not start the round by
    // itself.
    EXPECT_FALSE(gc->isStarted);
    ReleaseAudio();
    StepUntilPlaying();
    h->engine().SetPaused(true);
    EXPECT_EQ(gc->gameState, GS::PAUSE);
    h->engine().SetPaused(false);
    // The return from PAUSE leads to PREPARING, so the player gets a count-in before the boxes
    // move again.
    EXPECT_EQ(gc->gameState, GS::PREPARING);
}

// The return value tells whether the speed was taken. 1.0 is refused because it is already the
// current speed, the other two because they are not positive. An accepted speed must reach both
// the static Time::timeScale and the controller's own gameSpeed.
TEST_F(RoundStateTest, GameSpeedRefusesUnchangedZeroAndNegative) {
    Load(MakeChart(Singles(4, 6.0f, 0.5f)));
    EXPECT_FALSE(gc->changeGameSpeed(1.0f));
    EXPECT_FALSE(gc->changeGameSpeed(0.0f));
    EXPECT_FALSE(gc->changeGameSpeed(-2.0f));
    EXPECT_TRUE(gc->changeGameSpeed(1.5f));
    EXPECT_FLOAT_EQ(Time::timeScale, 1.5f);
    EXPECT_FLOAT_EQ(gc->gameSpeed, 1.5f);
}

TEST_F(RoundStateTest, SkipTimeZeroStillClearsBoxesAndMovesTheContainer) {
    Load(MakeChart(Singles(12, 0.2f, 0.3f)));
    StepUntilPlaying();
    h->Step(60);
    ASSERT_FALSE(ActiveBoxes().empty());
    // Position and time are read before the skip because both checks below are about the change,
    // not about absolute values.
    const float y0 = gc->boxsContainer->transform()->localPosition().y;
    const float t0 = gc->containerTime;
    gc->SkipTime(0.0f);
    EXPECT_TRUE(ActiveBoxes().empty());
    // A skip moves the container on by the travel time as well as by the time asked for. With 0
    // asked for, timeMoving is all that remains: y falls by boxSpeed x timeMoving and
    // containerTime grows by timeMoving.
    EXPECT_NEAR(gc->boxsContainer->transform()->localPosition().y, y0 - gc->boxSpeed * gc->timeMoving, 1e-4f);
    EXPECT_NEAR(gc->containerTime, t0 + gc->timeMoving, 1e-5f);
}

TEST_F(RoundStateTest, TutorialComesWithTheFirstStorySongOnly) {
    struct Case {
        GameMode mode;
        int songIndex;
        bool tutorial;
    };
    const Case cases[] = {{GameMode::StoryMode, 0, true},
                          {GameMode::StoryMode, 1, false},
                          {GameMode::FreePlay, 0, false},
                          {GameMode::StoryModeNoteUp, 0, false}};
    for (const Case& c : cases) {
        // The trace packs both inputs into one number: the mode's value in the tens and the song
        // index in the units.
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + c.songIndex);
        Load(MakeChart(Singles(4, 6.0f, 0.5f)));
        LevelController& lc = *LevelController::ins();
        lc.gameMode = c.mode;
        // The list needs two entries for song index 1 to be valid; the added one is a copy of the
        // first.
        lc.listSong.resize(2, lc.listSong.front());
        lc.currentSongId = c.songIndex;
        // The mode and the song are set after Load, so this test relies on the tutorial being
        // decided in the frames stepped here.
        h->Step(2);
        EXPECT_EQ(gc->GetComponent<TutorialController>() != nullptr, c.tutorial);
        SetUp();
    }
}

// ---- end of song, game over, revival ----

TEST_F(RoundStateTest, RoundMetricsAtTheirEdges) {
    // The rows fit a top percent of 200 - 2 x accuracy - half the perfect percent, cut to a whole
    // number and kept within 1 to 99. One of each judgement gives 200 - 125 - 12.5 = 62.5, so 62;
    // two perfect and a miss give 200 - 133.32 - 33.33 = 33.35, so 33; only misses give 200, held
    // at 99.
    struct Case {
        int perfect, good, cool, bad, miss, passed;
        float accuracy;
        int top;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 100.0f, 1},      // nothing judged: 200 - 200 - 0, clamped to 1
        {0, 0, 0, 0, 5, 5, 0.0f, 99},       // only misses
        {7, 0, 0, 0, 0, 7, 100.0f, 1},      // all perfect
        {2, 0, 0, 0, 1, 3, 66.66f, 33},     // 6666.66... cut to 6666
        {1, 1, 1, 1, 0, 4, 62.5f, 62},
    };
    Load(MakeChart(Singles(4, 6.0f, 0.5f)));
    for (const Case& c : cases) {
        // The counters are overwritten directly in one loaded round, so both getters have to work
        // from the current counts at each call and not from a stored result.
        gc->perfectCount = c.perfect, gc->goodCount = c.good, gc->coolCount = c.cool, gc->badCount = c.bad;
        gc->missCount = c.miss, gc->passedNoteCount = c.passed;
        EXPECT_FLOAT_EQ(gc->GetAccuracy(), c.accuracy);
        EXPECT_EQ(gc->GetTopPercent(), c.top);
    }
}

TEST_F(RoundStateTest, FirstStorySongCannotBeLost) {
    Load(MakeChart(Singles(30, 0.5f, 0.3f)));
    LevelController::ins()->gameMode = GameMode::StoryMode;
    LevelController::ins()->currentSongId = 0;
    StepUntilPlaying();
    // The lessons hold the round at every untouched note; with them off the notes go by.
    ASSERT_NE(gc->GetComponent<TutorialController>(), nullptr);
    gc->GetComponent<TutorialController>()->SetEnabled(false);
    h->Step(60 * 12);
    // The miss count shows that untouched notes really were judged; without it the next check
    // could pass on a round where nothing happened.
    EXPECT_GT(gc->missCount, 8);
    EXPECT_NE(gc->gameState, GS::GAME_OVER);
}

TEST_F(RoundStateTest, LossWithRevivalsUsedGoesStraightToGameOver) {
    Load(MakeChart(Singles(30, 0.5f, 0.3f)));
    // With the revivals used up there is no offer to wait for, so the round goes through
    // PreGameOver to GameOver without any input.
    LevelController::ins()->numRevival = GameConstants::MAX_REVIVALS;
    StepUntilPlaying();
    h->Step(60 * 8);
    EXPECT_EQ(gc->gameState, GS::GAME_OVER);
    EXPECT_EQ(gc->gameUI->screen, GameUI::Screen::GameOver);
    EXPECT_TRUE(h->log.inOrder({"PreGameOver", "GameOver"}));
    // This has to be an ASSERT: front() on an empty container in the next check would be undefined
    // behaviour. The cast there gives null for any other kind of activity, so it checks that a
    // loss was reported.
    ASSERT_EQ(GameActivityCenter::Instance().pending.size(), 1u);
    EXPECT_NE(dynamic_cast<RoundLostActivity*>(GameActivityCenter::Instance().pending.front().get()), nullptr);
}

TEST_F(RoundStateTest, RevivalRestoresHalfOrFullHealthRewindsAndPlaysOn) {
    for (bool half : {true, false}) {
        SCOPED_TRACE(half);
        Load(MakeChart(Singles(60, 0.5f, 0.3f)));
        StepUntilPlaying();
        h->Step(60 * 8);
        ASSERT_EQ(gc->gameState, GS::GAME_OVER);
        // The play time and the revival count are read first because Revival changes both of them.
        const float lostAt = gc->musicController->GetPlayTime();
        const int revivals = LevelController::ins()->numRevival;
        gc->Revival(half);
        EXPECT_EQ(LevelController::ins()->numRevival, revivals + 1);
        // Full health is 30, so a half revival gives 15.
        EXPECT_FLOAT_EQ(gc->healthBar->currentHealth, half ? 15.0f : 30.0f);
        EXPECT_NEAR(gc->musicController->GetPlayTime(), lostAt - GameConstants::REVIVAL_REWIND_TIME, 1e-4f);
        EXPECT_EQ(gc->gameState, GS::GAME_OVER);  // until the count-in ends
        const float back = SecondsUntil([&] { return gc->isPlaying(); });
        // The return to play takes longer than the revival's own half second, because a count-in
        // belongs to it. The player is still protected from dying when play begins.
        EXPECT_GT(back, 0.5f);
        EXPECT_TRUE(gc->IsUnDying());
        EXPECT_TRUE(GameActivityCenter::Instance().pending.empty());  // a revival reports no loss
        SetUp();
    }
}

TEST_F(RoundStateTest, FinishedRoundShowsTheResultAndReportsOnce) {
    Load(MakeChart(Singles(3, 0.5f, 0.5f)));
    StepUntilPlaying();
    const float t = SecondsUntil([&] { return gc->gameState == GS::PRE_GAME_OVER; });
    EXPECT_GT(t, 0.0f);
    EXPECT_TRUE(h->log.contains("Song end. Start bonus time"));
    // No note was touched, so all three are missed and the accuracy is 0.
    EXPECT_TRUE(h->log.contains("PushFinishedGameActivity: accuracy: 0, miss 3"));
    EXPECT_EQ(gc->gameUI->screen, GameUI::Screen::Result);
    EXPECT_EQ(GameActivityCenter::Instance().pending.size(), 1u);
    // Two more seconds in the ended state must not push a second activity.
    h->Step(120);
    EXPECT_EQ(GameActivityCenter::Instance().pending.size(), 1u);
}

// ---- faults ----

TEST_F(RoundStateTest, PauseWhileEndingOrLostNeverRestartsTheRound) {
    for (GS ending : {GS::PRE_GAME_OVER, GS::GAME_OVER}) {
        SCOPED_TRACE(static_cast<int>(ending));
        Load(MakeChart(Singles(8, 6.0f, 0.5f)));
        StepUntilPlaying();
        h->Step(120);
        // The state is set by hand, which tests each ending alone without playing up to it. The
        // music is paused too, so a wrong resume would be noticed by the music starting.
        gc->gameState = ending;
        gc->musicController->PauseMusic();
        gc->PauseGame();
        EXPECT_EQ(gc->gameState, ending);
        gc->ResumeGame();
        // Five seconds are longer than the 3 s count-in of a resume, so a restart that was wrongly
        // scheduled would have happened by now.
        h->Step(60 * 5);
        EXPECT_EQ(gc->gameState, ending);
        EXPECT_FALSE(gc->musicController->IsPlaying());
        SetUp();
    }
}

TEST_F(RoundStateTest, MusicStaysSilentWhenTheRoundEndsDuringTheCountIn) {
    Load(MakeChart(Singles(8, 6.0f, 0.5f)));
    StepUntilPlaying();  // the boxes move; the music is due timeMoving seconds later
    gc->PauseTutorial();
    // The wait must be longer than timeMoving, or the check would pass simply because the music
    // was not due yet.
    h->Step(120);
    EXPECT_FALSE(gc->musicController->IsPlaying());
    EXPECT_EQ(gc->gameState, GS::PAUSE_TUTORIAL);
}

TEST_F(RoundStateTest, EarlyRevivalNeverSeeksBeforeTheSong) {
    Load(MakeChart(Singles(8, 0.0f, 0.2f)));
    StepUntilPlaying();
    h->Step(5);  // the music has not started yet
    const float containerTimeBefore = gc->containerTime;
    const float containerYBefore = gc->boxsContainer->transform()->localPosition().y;
    gc->gameState = GS::GAME_OVER;
    gc->Revival(false);
    // The usual rewind would land before the start of the song, so the play time has to stop at 0.
    EXPECT_GE(gc->musicController->GetPlayTime(), 0.0f);
    // Half a second is 30 frames; the extra one lets the delayed step run before the container is
    // checked.
    h->Step(31);  // the revival's half second
    EXPECT_GE(gc->containerTime, 0.0f);
    // The container went back by exactly what the music went back (nothing) plus the travel time.
    const float moved = gc->boxsContainer->transform()->localPosition().y - containerYBefore;
    // Boxes travel towards lower y, so going back is a positive change. After five frames
    // containerTime is about 0.08 s; if that is less than the travel time, min picks it and the
    // container returns only as far as it had come.
    EXPECT_NEAR(moved, gc->boxSpeed * std::min(containerTimeBefore, gc->timeMoving), 1e-3f);
}

}  // namespace
}  // namespace nf::test
