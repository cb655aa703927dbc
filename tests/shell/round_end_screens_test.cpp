// The round's end as the player meets it: which revive offer opens and what its button gives
// back, game over once the revivals are used, every way out of the round with or without an
// advert, the score handed to the play context once, and the desktop keys.
#include "foundation/string_utils.hpp"
#include "shell/round_end_fixture.hpp"

namespace nf::test {
namespace {

// ---- which offer opens, which button it shows, what the button gives back ----

TEST_F(RoundEndTest, TheReviveOfferFollowsPlayCountMusicTimeAndAdvertRules) {
    // The health expected after the revival. Half and Full follow a press on the button shown,
    // Auto follows the countdown's advert; Auto is checked against full health like Full.
    enum class Give { Half, Full, Auto };
    struct Case {
        const char* name;
        bool offeredBefore;
        int playCount;
        float musicTime;
        int dialogType;
        bool rewardedReady;
        GameUI::Screen screen;
        bool freeButton;
        Give health;
    };
    using S = GameUI::Screen;
    // Taken together the rows give this order of choice. A loss at up to 10.00 s gets the free
    // button and half health. Later than that, the free button with full health goes only to a
    // first offer at 3 games. Otherwise the revival costs an advert and gives full health, and
    // type 0 with an advert ready opens the automatic screen. The rows at 10.00 and 10.01 s pin
    // the limit as inclusive.
    const Case cases[] = {
        // The run's first offer to a player with few games is free, late in the song too: full health.
        {"first offer, 3 games, late", false, 3, 30.0f, 1, false, S::Replay, true, Give::Full},
        {"first offer, 3 games, 10.00 s", false, 3, 10.0f, 1, false, S::Replay, true, Give::Half},
        {"first offer, 4 games, 10.00 s", false, 4, 10.0f, 1, false, S::Replay, true, Give::Half},
        {"first offer, 4 games, 10.01 s", false, 4, 10.01f, 1, false, S::Replay, false, Give::Full},
        {"later offer, 3 games, 10.00 s", true, 3, 10.0f, 1, false, S::Replay, true, Give::Half},
        {"later offer, 3 games, 10.01 s", true, 3, 10.01f, 1, false, S::Replay, false, Give::Full},
        {"10.01 s, type 1, advert ready", true, 4, 10.01f, 1, true, S::Replay, false, Give::Full},
        {"10.01 s, type 0, advert ready", true, 4, 10.01f, 0, true, S::ReplayAuto, false, Give::Auto},
        {"10.01 s, type 0, no advert", true, 4, 10.01f, 0, false, S::Replay, false, Give::Full},
        {"10.00 s, type 0, advert ready", true, 4, 10.0f, 0, true, S::Replay, true, Give::Half},
        {"first offer, 3 games, type 0, ready", false, 3, 30.0f, 0, true, S::Replay, true, Give::Full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerProfilePrefs::SetGamePlayCount(c.playCount);
        PlayerProfilePrefs::isFreeRevivalOffered = c.offeredBefore;
        GameConstants::REPLDLGTYPE = c.dialogType;
        // Has to be set in each pass, because the SetUp at the end of the loop installs a new
        // scripted adverts object and points ads at it.
        ads->rewardedInterstitialReady = c.rewardedReady;
        LoseAt(c.musicTime);
        ASSERT_EQ(gc->gameUI->screen, c.screen);
        if (c.screen == S::Replay) {
            EXPECT_EQ(Active(Replay().btnFreeRevival), c.freeButton);
            EXPECT_EQ(Active(Replay().btnRevival), !c.freeButton);
            // Emptying the bar first means that the health read below comes from the revival
            // alone, so a revival that gave nothing can't pass on health left over from the round.
            gc->GetHealthBar()->SetPlayerHealth(0.0f);
            Replay().PressShownButton();
            EXPECT_FALSE(Active(gc->gameUI->gReplayScreen));
        } else {
            gc->GetHealthBar()->SetPlayerHealth(0.0f);
            // At 60 steps a second, 200 steps are about 3.3 s, just past the countdown.
            h->Step(200);  // the 3-second countdown starts the advert, which pays out
            EXPECT_FALSE(Active(gc->gameUI->gReplayAutoScreen));
        }
        EXPECT_FLOAT_EQ(Health(), c.health == Give::Half ? MaxHealth() * 0.5f : MaxHealth());
        EXPECT_EQ(LevelController::ins()->numRevival, 1);
        // Reads as "if the free button was shown, the offer is now marked as used". Rows with the
        // paid button pass whatever the flag holds.
        EXPECT_TRUE(PlayerProfilePrefs::isFreeRevivalOffered || !c.freeButton);
        // Starts the next row on a new round, shell port and adverts object. The expected
        // numRevival of 1 relies on this, since a count carried over would read 2 in the second
        // row.
        SetUp();
    }
}

// A round must be playing again before it can be lost a second time, hence the real revival and
// the wait. The counter is then set straight to its limit in place of going through the remaining
// revivals.
TEST_F(RoundEndTest, WithEveryRevivalUsedTheLossGoesStraightToGameOver) {
    LevelController::ins();
    LoseAt(5.0f);  // an early death: the free offer
    Replay().FreeRevival();
    StepUntilPlaying();
    LevelController::ins()->numRevival = GameConstants::MAX_REVIVALS;
    gc->PreGameOver();
    EXPECT_EQ(gc->gameUI->screen, GameUI::Screen::GameOver);
    EXPECT_TRUE(Active(gc->gameUI->gGameOver));
    EXPECT_FALSE(Active(gc->gameUI->gReplayScreen));
    EXPECT_FALSE(Active(gc->gameUI->gReplayAutoScreen));
}

TEST_F(RoundEndTest, AFailedOrSkippedRevivalAdvertEndsTheRoundAndDropsTheOverlay) {
    for (Ads::Rewarded outcome : {Ads::Rewarded::Fail, Ads::Rewarded::Skip}) {
        // Ten games and a loss at 30 s lead to the paid offer, so the button pressed below is the
        // one that asks for an advert.
        PlayerProfilePrefs::SetGamePlayCount(10);
        LoseAt(30.0f);
        ads->rewarded = outcome;
        // The overlay is raised by hand before the press, so finding it down afterwards shows that
        // the failed or skipped advert took it away.
        ShellPort::StartLoading(0.2f);
        Replay().PressShownButton();
        EXPECT_EQ(gc->gameUI->screen, GameUI::Screen::GameOver);
        EXPECT_FALSE(shell->overlayShown);
        SetUp();
    }
}

TEST_F(RoundEndTest, RemoteRevivalValuesOutOfRangeAreClamped) {
    // A negative count must act like zero; compared as it stands, or used as "unlimited", it could
    // open an offer here.
    GameConstants::NUMREVIVAL = -3;  // no revival: straight to game over
    LoseAt(5.0f);
    EXPECT_EQ(gc->gameUI->screen, GameUI::Screen::GameOver);
    SetUp();
    GameConstants::NUMREVIVAL = 2;
    GameConstants::TIMEMRBAR = -50.0f;  // a negative rewind would move the song forward
    LoseAt(20.0f);
    Replay().PressShownButton();
    EXPECT_GE(gc->musicController->GetPlayTime(), 20.0f - 0.01f);
}

// ---- the score the play context keeps ----

TEST_F(RoundEndTest, ARevivedRoundHandsItsScoreToThePlayContextOnce) {
    PlayerProfilePrefs::SetGamePlayCount(1);
    LoseAt(5.0f);
    // The score at the time of the loss. updateScore takes the new total, not an amount to add, so
    // the round ends on 1000; had the loss handed its 400 over as well, the play context would
    // hold 1400.
    gc->updateScore(400);
    Replay().FreeRevival();
    StepUntilPlaying();
    gc->updateScore(1000);
    gc->EndSong();
    EXPECT_EQ(LevelController::ins()->currentScore, 1000);
    EXPECT_EQ(GameStatic::getHighScore("bot-song"), 1000);
}

// ---- every way out ----

TEST_F(RoundEndTest, EveryWayOutLoadsASceneWithinFiveSecondsWithTheOverlayDown) {
    enum class Way { Replay, Home, PauseExit };
    for (Way way : {Way::Replay, Way::Home, Way::PauseExit}) {
        for (Ads::Interstitial advert : {Ads::Interstitial::None, Ads::Interstitial::Shown, Ads::Interstitial::NeverClosed}) {
            // The tens digit is the way out and the units digit the advert's enum value, so a
            // failure traced as 20 or more is a pause exit.
            SCOPED_TRACE(static_cast<int>(way) * 10 + static_cast<int>(advert));
            PlayerProfilePrefs::SetGamePlayCount(10);
            // With the revivals used up, the loss below skips the offer and opens game over, whose
            // buttons are the ones under test.
            LevelController::ins()->numRevival = GameConstants::MAX_REVIVALS;
            ads->interstitial = advert;
            if (way == Way::PauseExit) {
                Load(MakeChart(Singles(4, 30.0f, 0.5f)));
                StepUntilPlaying();
                gc->gameUI->OnPauseButtonClick();
                ASSERT_EQ(gc->gameUI->screen, GameUI::Screen::Pause);
                gc->gameUI->OnPauseScreenExitButtonClick();
            } else {
                LoseAt(30.0f);
                ASSERT_EQ(gc->gameUI->screen, GameUI::Screen::GameOver);
                // A booster would hold the replayed scene for its offer: none is left to offer.
                NoBoosterLeft();
                if (way == Way::Replay) gc->gameUI->OnBtnReplayClick();
                else gc->gameUI->OnBtnHomeClick();
            }
            // The controller goes away with its scene, so its handle turning dead is the sign that
            // another scene has replaced the round. This also works for Replay, where the new
            // scene has the same name as the old one.
            Handle<GameController> old = gc;
            // Waits up to 360 steps, or 6 s, one more than is allowed. A late exit therefore fails
            // with its measured time, while a negative result means that the scene never changed.
            // The NeverClosed advert makes this matter: the exit can't depend on the advert
            // reporting its end.
            const float seconds = SecondsUntil([&] { return !old.alive(); }, 60 * 6);
            ASSERT_GE(seconds, 0.0f);
            EXPECT_LE(seconds, 5.0f);
            EXPECT_EQ(SceneManager::activeSceneName(), way == Way::Replay ? "Game" : "LevelSelect2");
            h->Step(1);
            EXPECT_FALSE(shell->sceneLoadingShown);
            EXPECT_FALSE(shell->overlayShown);
            SetUp();
        }
    }
}

// An event id that leads to no scene must not strand the player in the finished round. The
// fallback is "Home", not the "LevelSelect2" that the ordinary ways out load.
TEST_F(RoundEndTest, AnEventWithoutAScenGoesHomeAndSaysSo) {
    LevelController::ins()->eventId = "no-such-event";
    LoseAt(30.0f);
    LevelController::ins()->numRevival = 0;
    gc->GoToHome();
    h->Step(120);
    EXPECT_EQ(SceneManager::activeSceneName(), "Home");
}

TEST_F(RoundEndTest, ASecondPressOnReplayDoesNothing) {
    PlayerProfilePrefs::SetGamePlayCount(10);
    GameConstants::NUMREVIVAL = 0;
    LoseAt(30.0f);
    NoBoosterLeft();
    // The three presses come with no step between them: replay through the UI, replay through the
    // game over controller, then home. The first one wins and the others must be ignored,
    // whichever object receives them.
    gc->gameUI->OnBtnReplayClick();
    auto* over = gc->gameUI->gGameOver->GetComponent<GameOverController>();
    over->OnBtnReplayClick();
    gc->gameUI->OnBtnHomeClick();
    // Still zero, because the accepted press asks for its advert only after some frames; a count
    // of 1 after the wait shows that the two later presses queued nothing.
    EXPECT_EQ(ads->interstitialRequests, 0);
    h->Step(150);
    EXPECT_EQ(ads->interstitialRequests, 1);  // one scene change, not two
}

// ---- desktop keys ----

// One table for every desktop key: it presses the button of the screen shown, and nothing
// when that screen has no such button or an overlay covers it.
TEST_F(RoundEndTest, KeysPressTheButtonOfTheScreenShown) {
    enum class At { Playing, Pause, Replay, GameOver, ResultFree, ResultStory, ResultNextLocked, WeekClear, ResultUnderOverlay };
    using S = GameUI::Screen;
    struct Case {
        const char* name;
        At at;
        const char* key;
        // S::None names no screen. In a row where the round stays, it means that the revive and
        // pause panels are both closed; in a row with a scene, this field isn't read.
        S after;            // the screen left open (when no scene replaces the round)
        const char* scene;  // the scene that replaces the round; "" when the round stays
    };
    const Case cases[] = {
        {"escape pauses", At::Playing, "escape", S::Pause, ""},
        {"enter while playing does nothing", At::Playing, "return", S::None, ""},
        {"escape resumes", At::Pause, "escape", S::None, ""},
        {"enter presses Play", At::Pause, "return", S::None, ""},
        {"escape declines the revive", At::Replay, "escape", S::GameOver, ""},
        {"enter revives", At::Replay, "return", S::None, ""},
        {"escape on game over goes home", At::GameOver, "escape", S::None, "LevelSelect2"},
        {"enter on game over replays", At::GameOver, "return", S::None, "Game"},
        {"escape on a free-play result goes home", At::ResultFree, "escape", S::None, "LevelSelect2"},
        {"enter on a free-play result: Next", At::ResultFree, "return", S::None, "Game"},
        {"escape on a story result: no Home button", At::ResultStory, "escape", S::Result, ""},
        {"enter on a story result opens the week clear", At::ResultStory, "return", S::WeekClear, ""},
        {"enter presses Unlock-and-next", At::ResultNextLocked, "return", S::None, "Game"},
        {"enter continues from the week clear", At::WeekClear, "return", S::None, "Game"},
        {"escape on the week clear: no button", At::WeekClear, "escape", S::WeekClear, ""},
        {"no key under the loading overlay", At::ResultUnderOverlay, "return", S::Result, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerProfilePrefs::SetGamePlayCount(10);
        switch (c.at) {
            case At::Playing: LoadList({{"one", 1}}, 0, GameMode::FreePlay); break;
            case At::Pause:
                LoadList({{"one", 1}}, 0, GameMode::FreePlay);
                gc->gameUI->OnPauseButtonClick();
                break;
            case At::Replay:
            case At::GameOver:
                // The same loss leads to either screen: with 2 revivals allowed the offer opens,
                // with 0 it goes directly to game over.
                GameConstants::NUMREVIVAL = c.at == At::Replay ? 2 : 0;
                LoadList({{"one", 1}}, 0, GameMode::FreePlay);
                Unlock("one");
                gc->PreGameOver();
                NoBoosterLeft();   // after the game over's reset: no offer holds the replay
                break;
            case At::ResultFree:
            case At::ResultUnderOverlay:
                LoadList({{"one", 1}, {"two", 1}}, 0, GameMode::FreePlay);
                Unlock("one");
                Unlock("two");
                FinishSong();
                // Raised only after the result screen is up, so its Next button is there to be
                // pressed and the overlay alone can stop the key.
                if (c.at == At::ResultUnderOverlay) ShellPort::StartLoading(0.2f);
                break;
            case At::ResultStory:
            case At::WeekClear:
                // The round plays index 1, "two", the last song of week 1, and "three" belongs to
                // week 2. Next therefore crosses a week boundary and opens the week clear instead
                // of another round.
                LoadList({{"one", 1}, {"two", 1}, {"three", 2}}, 1, GameMode::StoryMode);
                FinishSong();
                if (c.at == At::WeekClear) gc->OnBtnNextClick();
                break;
            case At::ResultNextLocked:
                LoadList({{"one", 1}, {"two", 1}}, 0, GameMode::FreePlay);
                Unlock("one");
                // Locking "two" turns Next into the unlock button, which needs an advert; the
                // request is counted after the key press.
                Lock("two");
                FinishSong();
                break;
        }
        h->Step(2);
        Handle<GameController> old = gc;
        h->PressKey(c.key);
        // Tests the first character, so the empty string takes the branch where the round must
        // survive.
        if (*c.scene) {
            EXPECT_GE(SecondsUntil([&] { return !old.alive(); }, 60 * 5), 0.0f);
            EXPECT_EQ(SceneManager::activeSceneName(), c.scene);
        } else {
            // Two seconds give a scene change with a delay time to show itself; checking straight
            // after the key would miss it.
            h->Step(60 * 2);
            ASSERT_TRUE(old.alive());
            if (c.after != S::None) EXPECT_EQ(gc->gameUI->screen, c.after);
            else {
                EXPECT_FALSE(Active(gc->gameUI->gReplayScreen));
                EXPECT_FALSE(Active(gc->gameUI->gPausePanel));
            }
        }
        if (c.at == At::ResultNextLocked) {
            EXPECT_EQ(ads->rewardedRequests, 1);
        }
        SetUp();
    }
}

// Escape is the key that opens the pause panel in a playing round, so here the overlay is the only
// thing holding it back.
TEST_F(RoundEndTest, NoKeyPressesAButtonUnderTheLoadingOverlay) {
    PlayerProfilePrefs::SetGamePlayCount(10);
    Load(MakeChart(Singles(4, 30.0f, 0.5f)));
    StepUntilPlaying();
    ShellPort::StartLoading(0.2f);
    h->PressKey("escape");
    h->Step(3);
    EXPECT_FALSE(Active(gc->gameUI->gPausePanel));
    EXPECT_TRUE(gc->isPlaying());
}

}  // namespace
}  // namespace nf::test

namespace nf::test {
namespace {

// ---- the whole loop, headless: a lost round revived, played out, then the next song ----

TEST_F(RoundEndTest, ALostRoundRevivedAndWonGoesOnToTheNextSongInAFreshScene) {
    PlayerProfilePrefs::SetGamePlayCount(1);
    const auto notes = Singles(6, 3.0f, 0.5f);
    Load(MakeChart(notes));
    LevelController& lc = *LevelController::ins();
    lc.listSong.front().singer = "Notefall Band";
    lc.listSong.front().songName = "First Light";
    // Copied after the singer and title are set, so the second song differs from the first only in
    // its ids.
    Song second = lc.listSong.front();
    second.id = second.fileId = "second-song";
    lc.listSong.push_back(second);
    StepUntilPlaying();
    // Drops what loading and starting the round recorded, so the counts at the end cover only what
    // follows.
    GameActivityCenter::Instance().pending.clear();

    gc->PreGameOver();  // the health ran out before the first note
    ASSERT_EQ(gc->gameUI->screen, GameUI::Screen::Replay);
    ASSERT_TRUE(Active(Replay().btnFreeRevival));
    Replay().FreeRevival();
    StepUntilPlaying();
    ASSERT_TRUE(gc->isPlaying());
    RoundBot bot(RoundBot::Mode::OnLine);
    bot.Play(*h, *gc, 1.0f / 60.0f, 60 * 30);
    // A won round passes through this state as well as a lost one, so the Result screen checked
    // below is what tells them apart.
    ASSERT_EQ(gc->gameState, GS::PRE_GAME_OVER);
    EXPECT_EQ(gc->perfectCount, static_cast<int>(notes.size()));
    EXPECT_EQ(gc->missCount, 0);
    EXPECT_EQ(gc->gameUI->screen, GameUI::Screen::Result);

    // Read before Next is pressed, since the controller and its score go away with the scene. The
    // play context lc isn't part of the scene and stays valid to the end.
    const int roundScore = gc->score;
    h->Step(60 * 5);   // the whole reveal, one line a second
    const std::string score = StringUtils::getNumberDot(roundScore);
    // Score and high score show the same number because no better result is stored for this song.
    // Six perfect notes out of six give "Sick:6" and 100%.
    EXPECT_EQ(Result().revealed,
              "Notefall Band - First Light - normal\nScore:" + score + " - <color=#FBEF73>High score: " + score +
                  "</color>\n<color=#43FFED>Sick:6</color> - <color=#44FF46>Good:0</color> - Bad:0 - "
                  "<color=#B3B3B3>Shit:0</color> - <color=#FF5F5F>Misses:0</color> - Accuracy:100%\n"
                  "<color=#4BCEFF>Top 1% player</color>");
    EXPECT_TRUE(Result().isShown);
    Handle<GameController> old = gc;
    gc->OnBtnNextClick();
    // The revival handed nothing over twice (the free-play song after it starts from zero).
    EXPECT_EQ(lc.currentScore, roundScore);
    // The next song starts behind the loading screen after its short delay.
    ASSERT_GE(SecondsUntil([&] { return !old.alive(); }, 60 * 5), 0.0f);
    h->Step(2);
    // The new scene has its own controller, so it is looked up afresh; the old one is already
    // destroyed.
    GameController* next = FindObjectOfType<GameController>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->songID, "second-song");
    EXPECT_EQ(lc.currentSongId, 1);
    EXPECT_EQ(LevelController::ins()->numRevival, 0);
    // Each comparison adds 1 when the activity is of that type and 0 when not. The round was lost
    // once and revived, yet it must be recorded as one completed round and no lost one.
    int completed = 0, lost = 0;
    for (auto& a : GameActivityCenter::Instance().pending) {
        completed += dynamic_cast<RoundCompletedActivity*>(a.get()) != nullptr;
        lost += dynamic_cast<RoundLostActivity*>(a.get()) != nullptr;
    }
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(lost, 0);
}

TEST_F(RoundEndTest, NextConfirmsUnlocksTheNextStorySongAndOpensItThroughTheStartRoutine) {
    Load(MakeChart(Singles(2, 3.0f, 0.5f)));
    LevelController& lc = *LevelController::ins();
    Song second = lc.listSong.front();
    second.id = second.fileId = "second-song";
    lc.listSong.push_back(second);
    lc.gameMode = GameMode::StoryMode;
    GameConstants::CUSWPSM = 1;
    struct Started {
        std::string song;
        bool prepare = false;
        int calls = 0;
    } started;
    // Puts a recorder in place of the start routine, so no round is opened and the test can read
    // what would have been started. The new value is built before it is assigned, so started.calls
    // + 1 still uses the old count.
    SceneController::SetStartGame([&](const Song& s, GameMode, int, bool, bool prepare) {
        started = {s.id, prepare, started.calls + 1};
    });
    h->Step(2);
    gc->NextLevel();
    EXPECT_EQ(started.calls, 1);
    EXPECT_EQ(started.song, "second-song");
    EXPECT_TRUE(started.prepare);  // the story modes prepare the round
    EXPECT_TRUE(GameStatic::isSongUnlock("second-song"));
}

}  // namespace
}  // namespace nf::test


namespace nf::test {
namespace {

TEST_F(RoundEndTest, TheAutomaticOfferWithoutAHeldAdvertGivesUpAtOnce) {
    PlayerProfilePrefs::SetGamePlayCount(10);
    LoseAt(30.0f);
    ASSERT_EQ(gc->gameUI->screen, GameUI::Screen::Replay);
    ads->rewardedInterstitialReady = false;  // lost between the choice and the opening
    // Opens the screen directly, past the choice that would have picked the ordinary offer. The
    // checks below run without a step in between, so giving up has to happen during the activation
    // itself.
    gc->gameUI->gReplayAutoScreen->SetActive(true);
    auto* autoShow = gc->gameUI->gReplayAutoScreen->GetComponent<RewardFullAutoShow>();
    EXPECT_FALSE(autoShow->countdownRunning());
    EXPECT_EQ(gc->gameUI->screen, GameUI::Screen::GameOver);
    // 240 steps are 4 s, a second longer than the countdown, so one that was still running would
    // have asked for its advert by now.
    h->Step(240);
    EXPECT_EQ(ads->rewardedRequests, 0);  // the countdown never reached the advert
}

}  // namespace
}  // namespace nf::test
