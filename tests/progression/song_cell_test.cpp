// A song cell's look (lock, stars, favourite) and its buttons: favourite, watch-advert and
// play, through the asset pack and the interstitial gate.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/harness.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/widgets.hpp"
#include "foundation/game_static.hpp"
#include "foundation/player_profile_prefs.hpp"
#include "progression/list_song_controller.hpp"
#include "progression/song_ui.hpp"
#include "progression_fixture.hpp"

namespace nf::test {
namespace {

class SongCellLookTest : public ProgressionTest {
protected:
    // As a member, the harness exists before SetUp runs and until after TearDown, so the scene
    // objects made in SetUp have it around them throughout.
    HeadlessHarness h;
    SceneObject* root = nullptr;
    SongPlaySequence* sequence = nullptr;
    SongUI* cell = nullptr;
    Text* adsText = nullptr;
    Text* guild = nullptr;
    Toggle* star = nullptr;
    // The notice installed in SetUp keeps pointers to these two members. They outlive TearDown,
    // which removes the notice.
    std::vector<std::string> toasts;
    int closes = 0;
    int playSceneLoads = 0;

    void SetUp() override {
        // The base has to come first: it clears the player notice and resets the process state, so
        // the notice and context made below would be lost if it ran after them.
        ProgressionTest::SetUp();
        PlayerNotice::Set(std::make_unique<RecordingNotice>(&toasts, &closes));
        Context({{"s0", 0, false, true, "Singer"}, {"s1", 0, false, true, "Singer"}});
        // An empty play scene that counts its loads; the list outlives it, so one test can
        // play several times.
        SceneManager::RegisterScene(LevelController::GetSceneGameName(), [this] { ++playSceneLoads; });
        root = SceneObject::Create("List");
        DontDestroyOnLoad(root);
        // The cell is not handed this sequence here, yet tests that never call FreshSequence still
        // expect their plays to start on it.
        sequence = root->AddComponent<SongPlaySequence>();
        SceneObject* o = SceneObject::Create("Cell", root);
        cell = o->AddComponent<SongUI>();
        cell->unlockGroup = SceneObject::Create("UnlockGroup", o);
        cell->unlockButton = SceneObject::Create("UnlockButton", o);
        cell->iconLock = SceneObject::Create("IconLock", o);
        cell->tabHeader = SceneObject::Create("TabHeader", o);
        adsText = SceneObject::Create("AdsRemain", o)->AddComponent<Text>();
        cell->numAdsRemainText = adsText;
        guild = SceneObject::Create("Guild", o)->AddComponent<Text>();
        cell->guildText = guild;
        star = SceneObject::Create("Favourite", o)->AddComponent<Toggle>();
        cell->favoriteStar = star;
        for (int i = 0; i < 3; ++i) cell->Stars.push_back(SceneObject::Create("Star" + std::to_string(i), o));
        // Entry 0 is the background of a locked song and entry 1 that of an open one; the look
        // test indexes the list the same way.
        cell->backgroundColor = {Color{0.2f, 0.2f, 0.2f, 1.0f}, Color{0.9f, 0.9f, 0.9f, 1.0f}};
        cell->mainBackground = o->AddComponent<Image>();
    }
    const Song& SongAt(size_t i) { return LevelController::ins()->listSong[i]; }
    int StarsShown() {
        int n = 0;
        for (const auto& s : cell->Stars) n += s->activeSelf() ? 1 : 0;
        return n;
    }
    // A new play sequence for the cell (the list's last one went on to the play scene).
    SongPlaySequence* FreshSequence() {
        // A new component starts with no plays counted, so starts() then speaks only of what
        // happened since this call. The cell has to be pointed at it, or it would go on using the
        // old one.
        sequence = root->AddComponent<SongPlaySequence>();
        cell->playSequence = sequence;
        return sequence;
    }
    // Lets a started play sequence run to its end.
    void Settle() {
        // Time moves in fifteen small steps instead of one large one, so that a sequence that
        // waits from frame to frame gets enough frames to finish.
        for (int i = 0; i < 15; ++i) h.Step(1, 0.1f);
    }
};

// The lock decides nearly everything: the unlock group, tab header and star belong to an open
// song, the unlock button and lock icon to a locked one. The favourite mark is kept in the toggle
// even while the star is hidden, as the locked favourite row shows.
TEST_F(SongCellLookTest, LockLookShowsWhatEachStateNeeds) {
    struct Case {
        const char* name;
        bool unlocked;
        int remaining;
        bool favourite;
    };
    for (const Case& c : {Case{"open favourite", true, 0, true}, Case{"open", true, 0, false},
                          Case{"locked favourite", false, 2, true}, Case{"locked", false, 5, false}}) {
        SCOPED_TRACE(c.name);
        // Besides the label and the song, the arguments are the star count, the adverts still to
        // watch, the favourite mark, whether the song is open, and the full price in adverts.
        cell->SetInfo("3", SongAt(0), 2, c.remaining, c.favourite, c.unlocked, 5);
        EXPECT_EQ(cell->unlockGroup->activeSelf(), c.unlocked);
        EXPECT_EQ(cell->unlockButton->activeSelf(), !c.unlocked);
        EXPECT_EQ(cell->iconLock->activeSelf(), !c.unlocked);
        EXPECT_EQ(cell->tabHeader->activeSelf(), c.unlocked);
        EXPECT_EQ(star->gameObject()->activeSelf(), c.unlocked) << "the favourite star hides on a locked song";
        EXPECT_EQ(star->isOn, c.favourite);
        EXPECT_EQ(guild->text, SongUI::kDifficultText);
        if (!c.unlocked) {
            EXPECT_EQ(adsText->text, "x" + std::to_string(c.remaining));
        }
        EXPECT_EQ(cell->mainBackground->color, cell->backgroundColor[c.unlocked ? 1 : 0]);
        EXPECT_EQ(StarsShown(), 2);
        EXPECT_EQ(cell->totalNumAdsToUnlock, 5);
    }
}

TEST_F(SongCellLookTest, StarsFollowTheCountAndAreReadAgainWhenTheCellShowsAgain) {
    // The cell has three star objects, so a count of 7 lights three and must not index past them.
    for (int count : {0, 1, 3, 7}) {
        cell->SetInfo("1", SongAt(0), count, 0, false, true, 0);
        EXPECT_EQ(StarsShown(), std::min(count, 3)) << count;
    }
    // The loop ends with three stars lit. Storing 1 changes nothing on screen by itself; the cell
    // has to be switched off and on, and it then shows the stored count, not the one last given to
    // SetInfo.
    GameStatic::saveHighScoreStar("s0", 1);
    cell->gameObject()->SetActive(false);
    cell->gameObject()->SetActive(true);
    EXPECT_EQ(StarsShown(), 1) << "enabling the cell reads the stars again";
}

TEST_F(SongCellLookTest, FavouriteButtonFlipsTheStoredMark) {
    cell->SetInfo("1", SongAt(0), 0, 0, false, true, 0);
    cell->toggleLikeSong();
    EXPECT_TRUE(GameStatic::isFavoriteSong("s0"));
    EXPECT_TRUE(star->isOn);
    cell->toggleLikeSong();
    EXPECT_FALSE(GameStatic::isFavoriteSong("s0"));
    EXPECT_FALSE(star->isOn);
}

// ---- watch-advert button --------------------------------------------------------------------

TEST_F(SongCellLookTest, EachWatchedAdvertPlaysAndTheLastUnlocks) {
    auto ads = std::make_unique<ScriptedAdsManager>();
    // The manager is moved into AdsManager below, so this plain pointer is kept to read its
    // counters and change its answer later. It is valid only while that manager stays installed.
    ScriptedAdsManager* scripted = ads.get();
    AdsManager::SetInstance(std::move(ads));
    cell->SetInfo("1", SongAt(1), 0, 3, false, false, 3);
    const int unlockedBefore = GameStatic::getTotalNumberSongUnlock();
    for (int watched = 1; watched <= 3; ++watched) {
        SCOPED_TRACE(watched);
        // With a new sequence for each advert, one start means that this advert played the song,
        // whatever the earlier ones did.
        FreshSequence();
        cell->viewAdsToUnlock();
        EXPECT_EQ(GameStatic::getNumberAdsOfSong("s1"), watched);
        EXPECT_EQ(sequence->starts(), 1) << "every watched advert plays the song once";
        EXPECT_EQ(GameStatic::isSongUnlock("s1"), watched == 3);
        if (watched < 3) {
            EXPECT_EQ(adsText->text, "x" + std::to_string(3 - watched));
        }
        // The play has to reach its scene before the next advert, otherwise the three loads
        // expected at the end would not add up.
        Settle();
    }
    EXPECT_TRUE(cell->unlockGroup->activeSelf());
    EXPECT_EQ(toasts, std::vector<std::string>{SongUI::kUnlockSuccessToast});
    EXPECT_EQ(GameStatic::getTotalNumberSongUnlock(), unlockedBefore + 1);
    EXPECT_EQ(scripted->rewardedRequests, 3);
    EXPECT_EQ(playSceneLoads, 3);

    // From here each request fails. The count of s0 stays at 0 and nothing plays, so a player
    // without an advert neither gains nor loses anything.
    scripted->rewarded = ScriptedAdsManager::Rewarded::Fail;
    FreshSequence();
    cell->SetInfo("2", SongAt(0), 0, 2, false, false, 2);
    cell->viewAdsToUnlock();
    EXPECT_EQ(GameStatic::getNumberAdsOfSong("s0"), 0) << "no advert counts nothing";
    EXPECT_EQ(toasts.back(), "No ads! Please try again later!");
    EXPECT_EQ(sequence->starts(), 0);
}

// No adverts manager is installed here, so the counts come from test mode alone. The price is 2:
// the first press leaves one advert and plays the song, the second unlocks it without playing.
// That differs from watched adverts, where the unlocking one plays as well.
TEST_F(SongCellLookTest, TestBuildCountsWithoutAdvertsAndTheLastReloadsTheList) {
    GameConstants::TEST_MODE = true;
    SceneObject* listObject = SceneObject::Create("FreePlayList", root);
    auto* list = listObject->AddComponent<ListSongController>();
    auto* store = SceneObject::Create("Store", root)->AddComponent<GameStatic>();
    // The store holds the reference through which the cell reaches the list, so without this line
    // the unlock would have no list to reload.
    store->listSongController = listObject;
    list->PrepareSongs();
    list->currentTab = ListSongController::ALL_SONGS;
    cell->SetInfo("1", SongAt(1), 0, 2, false, false, 2);
    cell->viewAdsToUnlock();
    EXPECT_EQ(sequence->starts(), 1) << "an advert still to come: the song plays";
    EXPECT_FALSE(GameStatic::isSongUnlock("s1"));
    Settle();
    FreshSequence();
    // Emptying the list first makes the reload visible: the two songs found afterwards can only
    // have been put there by the unlock.
    list->listSongs.clear();
    cell->viewAdsToUnlock();
    EXPECT_TRUE(GameStatic::isSongUnlock("s1"));
    EXPECT_EQ(sequence->starts(), 0) << "the unlocking count does not play";
    EXPECT_EQ(list->listSongs.size(), 2u) << "the registered list reloads its tab";
    EXPECT_TRUE(toasts.empty());
}

// ---- play sequence --------------------------------------------------------------------------

TEST_F(SongCellLookTest, InterstitialGateByRoundsPlayedAndAdvertAnswer) {
    struct Case {
        const char* name;
        int roundsPlayed;
        ScriptedAdsManager::Interstitial answer;
        int requests;
        int loads;
    };
    // The rows are set relative to the constant, so they hold for any default. One round below it
    // no interstitial is requested; at exactly that number one is, so the bound is inclusive.
    const int free = GameConstants::TPGSCSA;
    for (const Case& c : {Case{"few rounds: no advert", free - 1, ScriptedAdsManager::Interstitial::Shown, 0, 1},
                          Case{"no interstitial: at once", free, ScriptedAdsManager::Interstitial::None, 1, 1},
                          Case{"shown: on its close", free, ScriptedAdsManager::Interstitial::Shown, 1, 1},
                          Case{"never closed: waits", free + 3, ScriptedAdsManager::Interstitial::NeverClosed, 1,
                               0}}) {
        SCOPED_TRACE(c.name);
        auto ads = std::make_unique<ScriptedAdsManager>();
        ads->interstitial = c.answer;
        ScriptedAdsManager* scripted = ads.get();
        AdsManager::SetInstance(std::move(ads));
        PlayerProfilePrefs::SetGamePlayCount(c.roundsPlayed);
        FreshSequence();
        cell->SetInfo("1", SongAt(0), 0, 0, false, true, 0);
        // The load counter runs on through all the rows, so each row compares with its own
        // starting value. In the last row the advert is shown but never closes, and the difference
        // stays 0 because the sequence is still waiting.
        const int loadsBefore = playSceneLoads;
        ASSERT_TRUE(cell->Play());
        Settle();
        EXPECT_EQ(scripted->interstitialRequests, c.requests);
        EXPECT_EQ(playSceneLoads - loadsBefore, c.loads);
    }
}

TEST_F(SongCellLookTest, AMissingAssetPackLeavesThePlayerOnTheListWithTheSongChosen) {
    Song remote = SongAt(1);
    // A song outside the build needs an asset pack, and none exists for the week id "nopack", so
    // the sequence has to fail before the play scene.
    remote.isIncludeInBuild = false;
    remote.weekId = "nopack";
    // The changed copy goes back into the list as well, so that the play context and the cell
    // agree on the song.
    LevelController::ins()->listSong[1] = remote;
    cell->SetInfo("2", remote, 0, 0, false, true, 0);
    ASSERT_TRUE(cell->Play());
    Settle();
    EXPECT_EQ(toasts, std::vector<std::string>{SongPlaySequence::kAssetFailToast});
    EXPECT_EQ(playSceneLoads, 0);
    EXPECT_FALSE(sequence->running()) << "the cell can be played again";
    EXPECT_EQ(LevelController::ins()->GetCurrentSong().id, "s1") << "the chosen song stays in the play context";
}

}  // namespace
}  // namespace nf::test
