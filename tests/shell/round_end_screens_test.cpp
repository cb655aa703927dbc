// The round's end as the player meets it: which revive offer opens and what its button gives
// back, game over once the revivals are used, every way out of the round with or without an
// advert, the score handed to the play context once, and the desktop keys.
#include <optional>

#include "foundation/game_static.hpp"
#include "foundation/player_profile_prefs.hpp"
#include "gameplay/game_over_controller.hpp"
#include "gameplay/revive_screens.hpp"
#include "support/bot_driver.hpp"
#include "gameplay/round_fixture.hpp"
#include "services/ads_manager.hpp"
#include "support/recording_shell_port.hpp"

namespace nf::test {
namespace {

using GS = GameController::GameState;
using Ads = ScriptedAdsManager;

class RoundEndTest : public RoundTest {
protected:
    Ads* ads = nullptr;
    std::optional<RecordingShellPort> shell;   // what the round asks of the overlays

    void SetUp() override {
        RoundTest::SetUp();
        shell.emplace();
        auto scripted = std::make_unique<Ads>();
        ads = scripted.get();
        AdsManager::SetInstance(std::move(scripted));
        UseMarkerScenes();
    }

    // A free-play round that plays, then loses at the music time.
    void LoseAt(float musicTime) {
        Load(MakeChart(Singles(4, 30.0f, 0.5f)));
        StepUntilPlaying();
        ASSERT_TRUE(gc->isPlaying());
        gc->musicController->SetTimePlayMusic(musicTime);
        gc->PreGameOver();
    }
    void NoBoosterLeft() {
        BoostEffectState::isHealthBoost = BoostEffectState::isGhostTapBoost = BoostEffectState::isLuckyStarBoost = true;
    }
    ReplayGame& Replay() { return *gc->gameUI->gReplayScreen->GetComponent<ReplayGame>(); }
    bool Active(const Handle<SceneObject>& obj) { return obj && obj->activeSelf(); }
    float Health() { return gc->GetHealthBar()->currentHealth; }
    float MaxHealth() { return gc->GetHealthBar()->MAX_HEALTH; }
};

// ---- which offer opens, which button it shows, what the button gives back ----

TEST_F(RoundEndTest, TheReviveOfferFollowsPlayCountMusicTimeAndAdvertRules) {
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
        ads->rewardedInterstitialReady = c.rewardedReady;
        LoseAt(c.musicTime);
        ASSERT_EQ(gc->gameUI->screen, c.screen);
        if (c.screen == S::Replay) {
            EXPECT_EQ(Active(Replay().btnFreeRevival), c.freeButton);
            EXPECT_EQ(Active(Replay().btnRevival), !c.freeButton);
            gc->GetHealthBar()->SetPlayerHealth(0.0f);
            Replay().PressShownButton();
            EXPECT_FALSE(Active(gc->gameUI->gReplayScreen));
        } else {
            gc->GetHealthBar()->SetPlayerHealth(0.0f);
            h->Step(200);  // the 3-second countdown starts the advert, which pays out
            EXPECT_FALSE(Active(gc->gameUI->gReplayAutoScreen));
        }
        EXPECT_FLOAT_EQ(Health(), c.health == Give::Half ? MaxHealth() * 0.5f : MaxHealth());
        EXPECT_EQ(LevelController::ins()->numRevival, 1);
        EXPECT_TRUE(PlayerProfilePrefs::isFreeRevivalOffered || !c.freeButton);
        SetUp();
    }
}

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
        PlayerProfilePrefs::SetGamePlayCount(10);
        LoseAt(30.0f);
        ads->rewarded = outcome;
        ShellPort::StartLoading(0.2f);
        Replay().PressShownButton();
        EXPECT_EQ(gc->gameUI->screen, GameUI::Screen::GameOver);
        EXPECT_FALSE(shell->overlayShown);
        SetUp();
    }
}

TEST_F(RoundEndTest, RemoteRevivalValuesOutOfRangeAreClamped) {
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
            SCOPED_TRACE(static_cast<int>(way) * 10 + static_cast<int>(advert));
            PlayerProfilePrefs::SetGamePlayCount(10);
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
            Handle<GameController> old = gc;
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
    gc->gameUI->OnBtnReplayClick();
    auto* over = gc->gameUI->gGameOver->GetComponent<GameOverController>();
    over->OnBtnReplayClick();
    gc->gameUI->OnBtnHomeClick();
    EXPECT_EQ(ads->interstitialRequests, 0);
    h->Step(150);
    EXPECT_EQ(ads->interstitialRequests, 1);  // one scene change, not two
}

// ---- desktop keys ----

TEST_F(RoundEndTest, KeysPressTheButtonOfTheScreenShown) {
    struct Case {
        const char* name;
        const char* key;
        GameUI::Screen before;
        GameUI::Screen after;
    };
    using S = GameUI::Screen;
    const Case cases[] = {
        {"escape pauses", "escape", S::None, S::Pause},
        {"escape resumes", "escape", S::Pause, S::None},
        {"escape declines the revive", "escape", S::Replay, S::GameOver},
        {"enter revives", "return", S::Replay, S::None},
        {"enter on play does nothing", "return", S::None, S::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerProfilePrefs::SetGamePlayCount(10);
        Load(MakeChart(Singles(4, 30.0f, 0.5f)));
        StepUntilPlaying();
        if (c.before == S::Pause) gc->gameUI->OnPauseButtonClick();
        if (c.before == S::Replay) gc->PreGameOver();
        h->PressKey(c.key);
        h->Step(3);
        const S now = gc->gameUI->screen;
        if (c.after == S::None) {
            EXPECT_FALSE(Active(gc->gameUI->gReplayScreen));
            EXPECT_FALSE(Active(gc->gameUI->gPausePanel));
        } else {
            EXPECT_EQ(now, c.after);
        }
        SetUp();
    }
}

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
    Song second = lc.listSong.front();
    second.id = second.fileId = "second-song";
    lc.listSong.push_back(second);
    StepUntilPlaying();
    GameActivityCenter::Instance().pending.clear();

    gc->PreGameOver();  // the health ran out before the first note
    ASSERT_EQ(gc->gameUI->screen, GameUI::Screen::Replay);
    ASSERT_TRUE(Active(Replay().btnFreeRevival));
    Replay().FreeRevival();
    StepUntilPlaying();
    ASSERT_TRUE(gc->isPlaying());
    RoundBot bot(RoundBot::Mode::OnLine);
    bot.Play(*h, *gc, 1.0f / 60.0f, 60 * 30);
    ASSERT_EQ(gc->gameState, GS::PRE_GAME_OVER);
    EXPECT_EQ(gc->perfectCount, static_cast<int>(notes.size()));
    EXPECT_EQ(gc->missCount, 0);
    EXPECT_EQ(gc->gameUI->screen, GameUI::Screen::Result);

    const int roundScore = gc->score;
    Handle<GameController> old = gc;
    gc->OnBtnNextClick();
    EXPECT_EQ(lc.currentScore, roundScore);  // the revival handed nothing over twice
    // The next song starts through the screen's start-game routine: its delay, then the scene.
    const float seconds = SecondsUntil([&] { return !old.alive(); }, 60 * 6);
    ASSERT_GE(seconds, 0.0f);
    EXPECT_LE(seconds, 2.0f);
    h->Step(1);
    GameController* next = FindObjectOfType<GameController>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->songID, "second-song");
    EXPECT_EQ(lc.currentSongId, 1);
    EXPECT_EQ(LevelController::ins()->numRevival, 0);
    int completed = 0, lost = 0;
    for (auto& a : GameActivityCenter::Instance().pending) {
        completed += dynamic_cast<RoundCompletedActivity*>(a.get()) != nullptr;
        lost += dynamic_cast<RoundLostActivity*>(a.get()) != nullptr;
    }
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(lc.currentScore, 0) << "a free-play song starts its score from zero";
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

TEST_F(RoundEndTest, OnGameOverEscapeGoesHomeAndEnterReplays) {
    struct Case {
        const char* key;
        const char* scene;
    };
    for (const Case& c : {Case{"escape", "LevelSelect2"}, Case{"return", "Game"}}) {
        SCOPED_TRACE(c.key);
        GameConstants::NUMREVIVAL = 0;
        LoseAt(30.0f);
        NoBoosterLeft();
        ASSERT_EQ(gc->gameUI->screen, GameUI::Screen::GameOver);
        Handle<GameController> old = gc;
        h->PressKey(c.key);
        EXPECT_GE(SecondsUntil([&] { return !old.alive(); }, 60 * 5), 0.0f);
        EXPECT_EQ(SceneManager::activeSceneName(), c.scene);
        SetUp();
    }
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
    gc->gameUI->gReplayAutoScreen->SetActive(true);
    auto* autoShow = gc->gameUI->gReplayAutoScreen->GetComponent<RewardFullAutoShow>();
    EXPECT_FALSE(autoShow->countdownRunning());
    EXPECT_EQ(gc->gameUI->screen, GameUI::Screen::GameOver);
    h->Step(240);
    EXPECT_EQ(ads->rewardedRequests, 0);  // the countdown never reached the advert
}

}  // namespace
}  // namespace nf::test
