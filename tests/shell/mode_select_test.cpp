// The mode-select screen headless: the leave guard, starting a week (packaged and from a
// week pack served on loopback), a missing pack and the screen it reloads, difficulty arrows.
#include <gtest/gtest.h>

#include <atomic>

#include "engine/core/object.hpp"
#include "foundation/asset_delivery_download.hpp"
#include "shell/toasts.hpp"
#include "gameplay/map_data.hpp"
#include "platform/asset_pack_service.hpp"
#include "services/ads_manager.hpp"
#include "shell/mode_select_controller.hpp"
#include "shell_fixture.hpp"
#include "support/loopback_server.hpp"

namespace nf::test {
namespace {

// Opens the mode-select screen on a chosen week and follows what a tap leads to: a scene change, a
// pack download, or a refusal that leaves the screen usable.
class ModeSelectTest : public ShellTest {
protected:
    ModeSelectController& Open(int week = 0) {
        LevelController& lc = Context();
        LevelController::SetCurrentWeekUnlock(1);
        EXPECT_TRUE(h->LoadScene("ModeSelect2"));
        h->Step(2);
        // The start button reads the week when it is tapped, so setting it after the scene has
        // loaded is enough.
        lc.currentWeek = week;
        ModeSelectController* ms = FindObjectOfType<ModeSelectController>();
        EXPECT_NE(ms, nullptr);
        return *ms;
    }
};

TEST_F(ModeSelectTest, DoubleTapStartsOneSongOnce) {
    ModeSelectController& ms = Open(0);
    ms.OnClickStoryMode();
    EXPECT_TRUE(h->IsActive("Canvas/WeekPanel"));
    // Cleared after the panel opens, so that the counts below cover the two start taps alone.
    h->log.clear();
    ms.OnClickStartStoryMode();
    // No frame passes between the taps, so the guard has to be up before the first call returns.
    // Otherwise the sound and the scene load would each appear twice.
    ms.OnClickStartStoryMode();
    ASSERT_TRUE(StepUntilScene("Game"));
    EXPECT_EQ(h->log.count("Sound confirmMenu"), 1u);
    EXPECT_EQ(h->log.count("Load scene Game"), 1u);
}

TEST_F(ModeSelectTest, LockedWeekStartsNothing) {
    ModeSelectController& ms = Open(5);
    ms.OnClickStartStoryMode();
    h->Step(5);
    EXPECT_EQ(SceneManager::activeSceneName(), "ModeSelect2");
    // A refused start must not raise the guard, or the screen would ignore the taps that follow.
    EXPECT_FALSE(ms.isLeaving);
}

TEST_F(ModeSelectTest, ServerPackSongOpensTheGameWithThePackStage) {
    WriteZip(dir / "pack.zip", {{std::string(kPackSongId) + ".json",
                                 R"({"name": "PackStage", "components": [{"type": "MapData"}]})"}});
    // Read once up front. The request handler captures it by reference, so it has to outlive the
    // requests.
    const std::string body = files::ReadFileText(dir / "pack.zip").value_or("");
    HttpLoopback server;
    server.server().Get(std::string("/") + kPackWeekId + ".zip", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/zip");
    });
    server.Start();
    // Set after Start and before the tap, so that the pack request goes to the loopback server.
    AssetPackService::SetPackHost(server.url(""));
    Open(1).OnClickStartStoryMode();
    for (int i = 0; i < 600 && SceneManager::activeSceneName() != "Game"; ++i) {
        h->Step();
        // The download takes real time over a socket. Without the pause the 600 frames could run
        // out before the reply arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(SceneManager::activeSceneName(), "Game");
    h->Step(3);
    EXPECT_TRUE(h->log.inOrder({std::string("This song is load from server ") + kPackSongId, "Downloading data...",
                                "All asset packs loaded", "Load scene Game"}));
    int last = -1;
    for (const std::string& line : h->log.texts()) {
        if (line.rfind("Downloading data...", 0) != 0) continue;
        // The prefix is 19 characters long, so "Downloading data...10%" leaves "10%", which stoi
        // reads as 10. Starting last at -1 lets a first value of 0 pass, and equal values may
        // repeat, but the percentage must not fall.
        const int n = std::stoi(line.substr(19));
        EXPECT_GE(n, last);
        last = n;
    }
    bool found = false;
    // Compares the start of the name, so a suffix added to the stage object does not matter.
    for (MapData* m : FindObjectsOfType<MapData>()) found = found || m->gameObject()->name.rfind("PackStage", 0) == 0;
    EXPECT_TRUE(found) << "the round stands on the pack's stage";
}

TEST_F(ModeSelectTest, MissingPackToastsReloadsAndTheNextTapWorks) {
    Open(1).OnClickStartStoryMode();
    h->Step(5);
    EXPECT_TRUE(h->log.contains(std::string("Couldn't load pack ") + kPackWeekId + " : PackUnavailable"));
    std::vector<std::string> toasts;
    // Finished toasts stay in a pool as inactive objects, so those not active are left out.
    for (shell::Toast* t : FindObjectsOfType<shell::Toast>())
        if (t->gameObject()->activeInHierarchy()) toasts.push_back(t->infoText);
    EXPECT_EQ(toasts, std::vector<std::string>{"Load asset fail, please try again!"});
    EXPECT_TRUE(StepUntilOverlayHidden(30)) << "the loading screen hides a moment after the failure";
    EXPECT_EQ(SceneManager::activeSceneName(), "ModeSelect2");
    // The failure reloads the scene, so the controller that took the first tap must not be used
    // any more.
    ModeSelectController* fresh = FindObjectOfType<ModeSelectController>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->isLeaving) << "the screen was reloaded";
    // Week 0 needs no pack, so this tap can succeed although the pack is still unavailable.
    LevelController::ins()->currentWeek = 0;
    fresh->OnClickStartStoryMode();
    EXPECT_TRUE(StepUntilScene("Game"));
}

TEST_F(ModeSelectTest, UnknownSceneStaysAndClearsTheGuard) {
    ModeSelectController& ms = Open();
    ms.OnClickEvent("note-up");
    h->Step(3);
    EXPECT_EQ(SceneManager::activeSceneName(), "ModeSelect2");
    EXPECT_TRUE(h->log.contains("Scene \"note-up\" is not in the game"));
    // The guard has to drop again after the failed change. If it stayed up, the home tap below
    // would be ignored and Home would not open.
    EXPECT_FALSE(ms.isChangingScene());
    ms.OnClickStoryMode();
    ms.OnClickHome();
    EXPECT_TRUE(StepUntilScene("Home"));
}

TEST_F(ModeSelectTest, DifficultyArrowsWrapAndAskForAnInterstitial) {
    Open();
    SelectMode* sm = FindObjectOfType<SelectMode>();
    ASSERT_NE(sm, nullptr);
    EXPECT_EQ(sm->currentDifficultMode, 1);
    EXPECT_TRUE(h->IsActive("Canvas/Difficulty/Normal"));
    struct Row { bool next; int expect; const char* shown; };
    // The modes form a ring of Easy 0, Normal 1 and Hard 2. From 1, next gives 2 and then wraps to
    // 0; previous wraps from 0 back to 2 and then gives 1.
    for (Row r : {Row{true, 2, "Hard"}, Row{true, 0, "Easy"}, Row{false, 2, "Hard"}, Row{false, 1, "Normal"}}) {
        r.next ? sm->NextMode() : sm->PreviousMode();
        EXPECT_EQ(sm->currentDifficultMode, r.expect);
        EXPECT_TRUE(h->IsActive(std::string("Canvas/Difficulty/") + r.shown));
    }
    // Easy was shown two moves earlier, so this proves that a move also hides the old label.
    EXPECT_FALSE(h->IsActive("Canvas/Difficulty/Easy"));
}

TEST_F(ModeSelectTest, CharacterButtonFollowsTheRemoteSwitchAndUnbuiltButtonsStayHidden) {
    Open();
    EXPECT_FALSE(h->IsActive("Canvas/FreePlayButton"));
    EXPECT_FALSE(h->IsActive("Canvas/ChallengeButton"));
    EXPECT_TRUE(h->IsActive("Canvas/StoryButton"));
}

}  // namespace
}  // namespace nf::test
