// Every way out of a round as the player takes it, through the buttons of the screen shown:
// each with no advert, an advert that closes and one whose close never comes loads the next
// scene within five seconds and leaves no overlay up.
#include "gameplay/result_screens.hpp"
#include "shell/round_end_fixture.hpp"

namespace nf::test {
namespace {

// Plays a round to its end, presses one exit button and checks what that exit loads. TakeWay
// builds the song list, sets the lock state, ends the round and presses; the table test then waits
// for the old GameController handle to die and looks at the active scene, the next song and the
// two loading flags. The rounds share the fixture's gc, h, ads and shell, so a looping test calls
// SetUp again between passes. Two further tests cover a booster offer nobody answers and a song
// priced in several adverts.
enum class Way {
    ResultNext, ResultNextAtEndOfList, ResultHome, ResultReplay, UnlockAndNext, UnlockAndReplay,
    WeekClear, GameOverUnlockAndReplay, BoosterPanel,
};

struct WayCase {
    const char* name;
    Way way;
    const char* scene;     // the scene that replaces the round
    const char* nextSong;  // the song the new round plays ("" when the scene is no round)
};

class WaysOutTest : public RoundEndTest {
protected:
    // Returns with the exit pressed and the scene change still to come, so the caller can time it.
    // A failed ASSERT leaves only this function, so the caller has to look at HasFatalFailure
    // before going on.
    void TakeWay(Way way) {
        switch (way) {
            case Way::ResultNext:
                LoadList({{"one", 1}, {"two", 1}}, 0, GameMode::FreePlay);
                Unlock("one");
                Unlock("two");
                FinishSong();
                Result().OnClickBtnNext();
                break;
            case Way::ResultNextAtEndOfList:
                // With a single song there is nothing to go on to, which is why the table expects
                // the level select scene and no next song here.
                LoadList({{"one", 1}}, 0, GameMode::FreePlay);
                Unlock("one");
                FinishSong();
                Result().OnClickBtnNext();
                break;
            case Way::ResultHome:
                LoadList({{"one", 1}}, 0, GameMode::FreePlay);
                FinishSong();
                Result().OnClickBtnHome();
                break;
            case Way::ResultReplay:
                LoadList({{"one", 1}}, 0, GameMode::FreePlay);
                Unlock("one");
                FinishSong();
                Result().OnClickBtnReplay();
                break;
            case Way::UnlockAndNext:
                LoadList({{"one", 1}, {"two", 1}}, 0, GameMode::FreePlay);
                Unlock("one");
                // The lock on the second song is what turns plain Next into the unlock button; the
                // ASSERT below proves the button is offered before it is pressed.
                Lock("two");
                FinishSong();
                ASSERT_TRUE(Result().buttons.unlockAndNext);
                Result().OnClickBtnUnlockAndNext();
                break;
            case Way::UnlockAndReplay:
                LoadList({{"one", 1}}, 0, GameMode::FreePlay);
                Lock("one");
                FinishSong();
                ASSERT_TRUE(Result().buttons.unlockAndReplay);
                Result().OnClickBtnUnlockAndReplay();
                break;
            case Way::WeekClear:
                // Two songs carry the number 1 and the third carries 2. Next therefore opens the
                // week clear screen instead of changing scene, and only its continue button leads
                // on to "three".
                LoadList({{"one", 1}, {"two", 1}, {"three", 2}}, 1, GameMode::StoryMode);
                FinishSong();
                Result().OnClickBtnNext();
                ASSERT_EQ(gc->gameUI->screen, GameUI::Screen::WeekClear);
                h->Step(60 * 3);   // the week's reveal
                gc->gameUI->gWeekClear->GetComponent<JMBWeekClear>()->OnClickContinue();
                break;
            case Way::GameOverUnlockAndReplay:
                GameConstants::NUMREVIVAL = 0;
                LoadList({{"one", 1}}, 0, GameMode::FreePlay);
                Lock("one");
                gc->musicController->SetTimePlayMusic(30.0f);
                gc->PreGameOver();
                h->Step(2);
                ASSERT_EQ(gc->gameUI->screen, GameUI::Screen::GameOver);
                ASSERT_TRUE(Active(Over().btnUnlockAndReplay));
                // Leaves no booster to offer, so this replay goes straight to the new scene. The
                // booster panel way below skips this call because it needs the offer.
                NoBoosterLeft();
                Over().OnClickBtnUnlockAndReplay();
                break;
            case Way::BoosterPanel: {
                GameConstants::NUMREVIVAL = 0;
                LoadList({{"one", 1}}, 0, GameMode::FreePlay);
                Unlock("one");
                gc->musicController->SetTimePlayMusic(30.0f);
                gc->PreGameOver();
                h->Step(2);
                ASSERT_EQ(gc->gameUI->screen, GameUI::Screen::GameOver);
                gc->gameUI->OnBtnReplayClick();   // the health booster is left to offer
                Handle<GameController> old = gc;
                // The wait also ends if the round dies, so a replay that skips the offer fails at
                // once on the next ASSERT with its own message instead of running to the step
                // limit.
                ASSERT_GE(SecondsUntil([&] { return Over().offerShown || !old.alive(); }, 60 * 5), 0.0f);
                ASSERT_TRUE(old.alive()) << "the offer holds the replayed scene";
                SceneObject* panel = gc->gameUI->gGameOver->transform()->Find(GameOverController::HEALTH_OFFER_PANEL)->gameObject();
                EXPECT_TRUE(panel->activeInHierarchy());
                Over().OnBoostOfferContinue();
                EXPECT_FALSE(panel->activeSelf());
                break;
            }
        }
    }
};

TEST_F(WaysOutTest, EachWayLoadsItsSceneWithinFiveSecondsWithTheOverlayDown) {
    const WayCase cases[] = {
        {"result Next", Way::ResultNext, "Game", "two"},
        {"result Next on the last song", Way::ResultNextAtEndOfList, "LevelSelect2", ""},
        {"result Home", Way::ResultHome, "LevelSelect2", ""},
        {"result Replay", Way::ResultReplay, "Game", "one"},
        {"result Unlock-and-next", Way::UnlockAndNext, "Game", "two"},
        {"result Unlock-and-replay", Way::UnlockAndReplay, "Game", "one"},
        {"week clear", Way::WeekClear, "Game", "three"},
        {"game over Unlock-and-replay", Way::GameOverUnlockAndReplay, "Game", "one"},
        {"booster panel", Way::BoosterPanel, "Game", "one"},
    };
    for (const WayCase& c : cases) {
        // NeverClosed is the hard case: no close callback will come, yet the scene change is held
        // to the same five seconds as without an advert. Nine ways with three adverts make 27
        // rounds.
        for (Ads::Interstitial advert : {Ads::Interstitial::None, Ads::Interstitial::Shown, Ads::Interstitial::NeverClosed}) {
            SCOPED_TRACE(std::string(c.name) + ", advert " + std::to_string(static_cast<int>(advert)));
            PlayerProfilePrefs::SetGamePlayCount(10);
            ads->interstitial = advert;
            TakeWay(c.way);
            // Without this check a failed ASSERT in TakeWay would let the loop go on to time a
            // round whose button was never pressed.
            if (HasFatalFailure()) return;
            Handle<GameController> old = gc;
            // The limit of 360 steps lies beyond the five seconds allowed, so at 60 steps a second
            // a change after 5.5 s is reported with its measured time rather than as a wait that
            // ran out. The clock starts after TakeWay, so the time a booster offer took to appear
            // is not counted.
            const float seconds = SecondsUntil([&] { return !old.alive(); }, 60 * 6);
            ASSERT_GE(seconds, 0.0f);
            EXPECT_LE(seconds, 5.0f);
            EXPECT_EQ(SceneManager::activeSceneName(), c.scene);
            h->Step(2);
            // An empty name skips the search for a GameController, since the level select rows
            // open no round.
            if (*c.nextSong) {
                GameController* next = FindObjectOfType<GameController>();
                ASSERT_NE(next, nullptr);
                EXPECT_EQ(next->songID, c.nextSong);
            }
            EXPECT_FALSE(shell->sceneLoadingShown);
            EXPECT_FALSE(shell->overlayShown);
            SetUp();
        }
    }
}

// A booster panel left without an answer lets the replayed round start by itself.
TEST_F(WaysOutTest, ABoosterPanelWithoutAnAnswerStartsTheReplayAtItsTimeLimit) {
    GameConstants::NUMREVIVAL = 0;
    PlayerProfilePrefs::SetGamePlayCount(10);
    LoadList({{"one", 1}}, 0, GameMode::FreePlay);
    Unlock("one");
    gc->PreGameOver();
    h->Step(2);
    gc->gameUI->OnBtnReplayClick();
    Handle<GameController> old = gc;
    ASSERT_GE(SecondsUntil([&] { return Over().offerShown; }, 60 * 5), 0.0f);
    // Timed from the moment the offer is up to the death of the old round, so the one second of
    // tolerance also has to cover the scene change. The ceiling of 2400 steps only stops a round
    // that never leaves.
    const float seconds = SecondsUntil([&] { return !old.alive(); }, 60 * 40);
    EXPECT_NEAR(seconds, GameController::kBoostOfferLimitSeconds, 1.0f);
    h->Step(2);
    EXPECT_FALSE(shell->sceneLoadingShown);
    EXPECT_FALSE(shell->overlayShown);
}

// The price of 3 adverts: each watched one is stored and takes the player to the song; the
// third unlocks it.
TEST_F(WaysOutTest, UnlockAndNextCountsEachAdvertAndPlaysTheSongEachTime) {
    // Each pass stores advert - 1 as already watched, so the press under test is the one numbered
    // advert. Pass 1 starts from 0, shows "x3", ends at 1 and stays locked; pass 3 starts from 2,
    // shows "x1", ends at 3 and unlocks the song.
    for (int advert = 1; advert <= 3; ++advert) {
        SCOPED_TRACE(advert);
        LoadList({{"one", 1}, {"two", 1}}, 0, GameMode::FreePlay);
        Unlock("one");
                Lock("two");
        const std::string key = LevelController::ins()->GetSongIdKey("two");
        GameStatic::setNumberAdsOfSong(key, advert - 1);
        FinishSong();
        ASSERT_TRUE(Result().buttons.unlockAndNext);
        EXPECT_EQ(Result().buttons.adsRemainNext, "x" + std::to_string(3 - (advert - 1)));
        Result().OnClickBtnUnlockAndNext();
        Result().OnClickBtnUnlockAndNext();   // a second press does nothing
        // No step runs between the presses and these checks, so the count has to be stored within
        // the press itself. One request and a count raised by one show that the second press
        // neither asked for an advert nor counted.
        EXPECT_EQ(ads->rewardedRequests, 1);
        EXPECT_EQ(GameStatic::getNumberAdsOfSong(key), advert);
        EXPECT_EQ(GameStatic::isSongUnlock(key), advert == 3);
        Handle<GameController> old = gc;
        ASSERT_GE(SecondsUntil([&] { return !old.alive(); }, 60 * 6), 0.0f);
        h->Step(2);
        GameController* next = FindObjectOfType<GameController>();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->songID, "two") << "the player goes on to the song after every advert";
        // The next pass again expects exactly one rewarded request, so it needs the fresh advert
        // state this gives.
        SetUp();
    }
}

}  // namespace
}  // namespace nf::test
