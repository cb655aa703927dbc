// Home → mode select → a week's first song, headless: which scene the enter button opens on
// the first and a later run, the launch count, and the overlay that hides once the next
// scene waits loaded.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/object.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/player_profile_prefs.hpp"
#include "services/ads_manager.hpp"
#include "shell/home_controller.hpp"
#include "shell/mode_select_controller.hpp"
#include "shell/small_screens.hpp"
#include "shell_fixture.hpp"

namespace nf::test {
namespace {

// Opens Home headless and walks it through launch, preload, overlay and enter button, reading
// results from the scene manager, the saved play count and the harness log.
class HomeFlowTest : public ShellTest {
protected:
    HomeController& OpenHome() {
        Context();
        EXPECT_TRUE(h->LoadScene("Home"));
        h->Step();  // the first frame starts the preload behind the overlay
        HomeController* home = FindObjectOfType<HomeController>();
        EXPECT_NE(home, nullptr);
        return *home;
    }
};

// Each row calls SetUp and TearDown itself, so that the play count starts afresh. Without that the
// second row would read 2 instead of 1.
TEST_F(HomeFlowTest, FirstRunEnterOpensTheGiftSceneOrModeSelect) {
    struct Row { int gift; const char* scene; };
    for (Row r : {Row{1, "Game"}, Row{0, "ModeSelect2"}}) {
        SCOPED_TRACE(r.gift);
        SetUp();
        // Set before OpenHome, because the first frame stepped there already starts the preload.
        GameConstants::IGTSGIFT = r.gift;
        HomeController& home = OpenHome();
        ASSERT_TRUE(StepUntilOverlayHidden());
        EXPECT_TRUE(home.isPreloadDone);
        EXPECT_EQ(PlayerProfilePrefs::GetGamePlayCount(), 1);
        EXPECT_EQ(SceneManager::activeSceneName(), "Home") << "the switch waits for the enter button";
        home.EnterGame();
        EXPECT_TRUE(StepUntilScene(r.scene));
        TearDown();
    }
}

TEST_F(HomeFlowTest, SecondRunOpensModeSelect) {
    HomeController* home = &OpenHome();
    ASSERT_TRUE(StepUntilOverlayHidden());
    Restart();
    // The controller is fetched again because the first one belonged to the run that Restart
    // ended. The play count outlives the restart, so it goes from 1 to 2.
    home = &OpenHome();
    ASSERT_TRUE(StepUntilOverlayHidden());
    EXPECT_EQ(PlayerProfilePrefs::GetGamePlayCount(), 2);
    home->EnterGame();
    EXPECT_TRUE(StepUntilScene("ModeSelect2"));
}

TEST_F(HomeFlowTest, NoAdvertKeepsTheOverlayForTheAdvertWaitOnly) {
    GameConstants::TIMEWLAOA = 2;
    HomeController& home = OpenHome();
    int frames = 0;
    // The cap of 1200 frames, 20 seconds at 60 frames a second, ends the loop if the overlay stays
    // up, and the upper bound below then fails.
    while (SceneLoadingShown() && frames < 1200) {
        h->Step();
        ++frames;
    }
    EXPECT_TRUE(home.isPreloadDone);
    EXPECT_FALSE(home.isAppOpenAdLoaded);
    // 2 whole seconds of advert wait at 60 frames a second, after a few frames of loading.
    EXPECT_GE(frames, 120);
    // The slack of 90 frames, 1.5 seconds, covers loading and hiding on top of the wait, so the
    // whole range is 120 to 210 frames.
    EXPECT_LE(frames, 120 + 90);
    EXPECT_EQ(AdsManager::ins().appOpenLoadRequests, 1);
}

// Home is opened twice without a Restart in between. The play count and the advert request belong
// to the run rather than to the scene, so both must still read 1 after the second opening.
TEST_F(HomeFlowTest, LaterOpeningInTheRunSkipsAdvertAndCount) {
    GameConstants::IGTSGIFT = 0;
    HomeController* home = &OpenHome();
    ASSERT_TRUE(StepUntilOverlayHidden());
    home->EnterGame();
    ASSERT_TRUE(StepUntilScene("ModeSelect2"));
    FindObjectOfType<ModeSelectController>()->OnClickHome();
    ASSERT_TRUE(StepUntilScene("Home"));
    ASSERT_NE(shell::SceneLoading::Current(), nullptr);
    // The screen's short hide at 60 frames a second, after a few frames of loading.
    const int hideFrames = static_cast<int>(std::ceil(shell::SceneLoading::Current()->animTime * 60.0f));
    int frames = 0;
    while (SceneLoadingShown() && frames < 600) {
        h->Step();
        ++frames;
    }
    // An animTime of 0.25, for instance, would give 15 hide frames and a limit of 25.
    EXPECT_LT(frames, 10 + hideFrames) << "no advert wait on a later opening";
    EXPECT_EQ(PlayerProfilePrefs::GetGamePlayCount(), 1);
    EXPECT_EQ(AdsManager::ins().appOpenLoadRequests, 1);
}

TEST_F(HomeFlowTest, EnterBeforeTheBackgroundLoadUsesTheSceneChange) {
    HomeController& home = OpenHome();
    // Dropping the operation leaves EnterGame without a preloaded scene to switch to, so it has to
    // go through the ordinary scene change, which the log line proves.
    home.sceneLoadOperation.reset();
    home.EnterGame();
    EXPECT_TRUE(h->log.contains("Load scene ModeSelect2"));
    EXPECT_TRUE(StepUntilScene("ModeSelect2"));
}

TEST_F(HomeFlowTest, EscapeOpensTheQuitDialogAndNoClosesIt) {
    OpenHome();
    ASSERT_TRUE(StepUntilOverlayHidden());
    EXPECT_FALSE(h->IsActive("Canvas/QuitPopup/Dialog"));
    h->PressKey("escape");
    h->Step(2);
    EXPECT_TRUE(h->IsActive("Canvas/QuitPopup/Dialog"));
    h->PressKey("escape");
    h->Step(3);
    EXPECT_TRUE(h->IsActive("Canvas/QuitPopup/Dialog")) << "the back key again keeps it open";
    FindObjectOfType<ExitGamePopup>()->Hide();
    // Checked without a step in between: Hide must close the dialog at once.
    EXPECT_FALSE(h->IsActive("Canvas/QuitPopup/Dialog"));
    EXPECT_EQ(h->FieldText("Canvas/Info/Version", "Text", "text").value_or(""), "version " + GameConstants::GAME_VERSION);
}

}  // namespace
}  // namespace nf::test
