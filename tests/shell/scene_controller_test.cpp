// The screens' scene change and song start: one change per screen, the overlay and the
// delays, the advert gate by launch count, scene names that are no scene, and songs that
// come in an asset pack (status text, failure path and the next tap).
#include <gtest/gtest.h>

#include <optional>

#include "engine/store/prefs.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/player_notice.hpp"
#include "gameplay/scene_controller.hpp"
#include "services/ads_manager.hpp"
#include "shell_widget_fixture.hpp"
#include "support/recording_shell_port.hpp"

namespace {

using nf::SceneController;
using nf::SceneManager;
using nf::SceneObject;

class CountTrigger : public nf::DoTrigger {
public:
    static inline int fired = 0;
    void Trigger() override { ++fired; }
};

// An advert manager whose interstitial shows and closes when the test says so.
class ScriptedAds : public nf::AdsManager {
public:
    // Reports the advert as shown at once but only keeps onClose, which holds the screen between
    // shown and closed until a test calls close. A test that never calls it plays an advert that
    // never answers.
    void ShowAdsAndLoading(bool, ShownCallback onShown, Callback onClose) override {
        ++interstitialRequests;
        if (onShown) onShown(true);
        close = std::move(onClose);
    }
    Callback close;
};

class FakePackLoader : public nf::ScenePackLoader {
public:
    // Drops percent to 0, so progress a test writes before the request is lost. That is why the
    // pack tests first step past the loading delay and only then set percent.
    void LoadPack(const nf::Song& song) override {
        requested.push_back(song.id);
        percent = 0;
    }
    bool isDone() const override { return percent >= 100; }
    std::string statusText() const override { return "Downloading data..." + std::to_string(percent) + "%"; }
    // Independent of percent: done but not loaded is a pack that arrived without its stage, the
    // failure path.
    bool HasLoadedMap() const override { return loaded; }
    std::vector<std::string> requested;
    int percent = 100;
    bool loaded = true;
};

class SceneControlTest : public nf::test::ShellWidgetTest {
protected:
    void SetUp() override {
        ShellWidgetTest::SetUp();
        CountTrigger::fired = 0;
        shell.emplace();
        nf::AdsManager::SetInstance(nullptr);
        for (const std::string& name : {std::string("Menu"), SceneController::SCENE_MODE_SELECT, SceneController::SCENE_GAME})
            SceneManager::RegisterScene(name, [name] { SceneObject::Create(name + "Root"); });
        // Registers Menu a second time, and this builder has to replace the plain one from the
        // loop, because only it sets screen. It runs on every load of the scene, so after a reload
        // screen points at the new controller and menuBuilds has grown by one.
        SceneManager::RegisterScene("Menu", [this] {
            SceneObject* root = SceneObject::Create("MenuRoot");
            screen = root->AddComponent<SceneController>();
            screen->listTrigger.emplace_back(SceneObject::Create("Trigger", root)->AddComponent<CountTrigger>());
            ++menuBuilds;
        });
        ASSERT_TRUE(h->LoadScene("Menu"));
        // A new LevelController keeps a game mode or difficulty set by an earlier test out of this
        // one.
        nf::LevelController::Destroy();
        nf::LevelController::Create();
    }
    void TearDown() override {
        nf::LevelController::Destroy();
        nf::AdsManager::SetInstance(nullptr);
        shell.reset();
        ShellWidgetTest::TearDown();
    }
    // The added step makes up for the truncation, so the run ends just past the asked time and not
    // on it: 2 s gives 121 steps.
    void StepSeconds(float s) { h->Step(static_cast<int>(s * 60.0f) + 1, 1.0f / 60.0f); }
    // Registers a pack loader and starts a song that comes in an asset pack on this screen.
    std::shared_ptr<FakePackLoader> StartPackSong(const std::string& id, bool packHasStage = true) {
        auto loader = std::make_shared<FakePackLoader>();
        loader->loaded = packHasStage;
        nf::ScenePackLoader::Set(loader);
        StartSong(id);
        return loader;
    }
    void StartSong(const std::string& id) {
        nf::Song song;
        song.id = id;
        // This flag sends the song through the pack loader; the test of a song in the application
        // leaves it at its default and expects no request.
        song.isIncludeInBuild = false;
        screen->StartCoroutine(screen->StartGameRoutine(song, nf::GameMode::FreePlay, 1, false));
    }

    std::optional<nf::test::RecordingShellPort> shell;
    nf::Handle<SceneController> screen;
    int menuBuilds = 0;
};

TEST_F(SceneControlTest, TwoQuickTapsMakeOneChangeBehindTheOverlay) {
    screen->LoadScene(SceneController::SCENE_MODE_SELECT);
    // Comes before any step has run, so only the state left by the first call can turn it away.
    // The trigger count of 1 shows that it did.
    screen->LoadScene(SceneController::SCENE_MODE_SELECT);
    EXPECT_EQ(CountTrigger::fired, 1);
    h->Step(1);
    EXPECT_TRUE(shell->sceneLoadingShown);   // delay before loading 0: at once
    h->Step(30);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");   // delayLoadingTime 1 s
    // At 60 steps a second the 31 steps so far make about 0.52 s. These 37 more bring it to about
    // 1.13 s, just past the one second delay.
    StepSeconds(0.6f);
    EXPECT_EQ(SceneManager::activeSceneName(), SceneController::SCENE_MODE_SELECT);
    EXPECT_EQ(nf::AdsManager::ins().interstitialRequests, 0);   // first runs: no advert
}

TEST_F(SceneControlTest, FromTheSecondRunTheChangeWaitsForTheAdvertToClose) {
    // The count is put exactly on the threshold, so the test also pins that the gate opens at that
    // value and not one above it.
    nf::PlayerPrefs::SetInt(SceneController::kLaunchCountKey, nf::GameConstants::TPGSCSA);
    auto ads = std::make_unique<ScriptedAds>();
    // SetInstance takes over the unique_ptr, so the raw pointer has to be taken first. It is good
    // only while this manager stays the instance.
    ScriptedAds* scripted = ads.get();
    nf::AdsManager::SetInstance(std::move(ads));
    screen->LoadScene(SceneController::SCENE_MODE_SELECT);
    // Twice the loading delay, so being on Menu still can only be the wait for the advert.
    StepSeconds(2.0f);
    EXPECT_EQ(scripted->interstitialRequests, 1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    ASSERT_TRUE(scripted->close);
    scripted->close();
    h->Step(3);
    EXPECT_EQ(SceneManager::activeSceneName(), SceneController::SCENE_MODE_SELECT);
}

TEST_F(SceneControlTest, AnAdvertThatNeverAnswersDoesNotHoldTheScreenForever) {
    nf::PlayerPrefs::SetInt(SceneController::kLaunchCountKey, 5);
    nf::AdsManager::SetInstance(std::make_unique<ScriptedAds>());
    screen->LoadScene(SceneController::SCENE_MODE_SELECT);
    // The two extra seconds leave room for the loading delay on top of the advert wait.
    StepSeconds(SceneController::kAdvertWaitSeconds + 2.0f);
    EXPECT_EQ(SceneManager::activeSceneName(), SceneController::SCENE_MODE_SELECT);
}

TEST_F(SceneControlTest, ANameThatIsNoSceneLogsStaysAndClearsTheGuard) {
    for (const std::string& bad : {std::string("no-such-scene"), std::string("note-up")}) {
        SCOPED_TRACE(bad);
        screen->LoadScene(bad);
        // Checked with no step in between: the refusal happens inside the call and must not leave
        // the screen marked as loading.
        EXPECT_FALSE(screen->isLoadingScene);
        EXPECT_TRUE(h->log.contains("Scene \"" + bad + "\" is not in the game; staying on this screen"));
        StepSeconds(2.0f);
        EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    }
    ASSERT_FALSE(shell->toasts.empty());
    EXPECT_EQ(shell->toasts.back(), nf::kSceneMissingToast);
    // The triggers must not fire for a refused name, so the name has to be checked before them.
    EXPECT_EQ(CountTrigger::fired, 0);
    screen->LoadScene(SceneController::SCENE_MODE_SELECT);   // the next tap works
    StepSeconds(2.0f);
    EXPECT_EQ(SceneManager::activeSceneName(), SceneController::SCENE_MODE_SELECT);
}

TEST_F(SceneControlTest, AStaleEventModeWhosePlaySceneIsMissingStaysOnTheScreen) {
    nf::LevelController::ins()->gameMode = nf::GameMode::TwoVexler;   // "GameTwoVexler" is not built here
    nf::Song song;
    song.id = "hilltop";
    screen->StartCoroutine(screen->StartGameRoutine(song, nf::GameMode::TwoVexler, 2, false));
    StepSeconds(2.0f);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    // The guard and the loading screen both have to be down: the first would turn away the next
    // tap, the second would cover the menu the player stays on.
    EXPECT_FALSE(screen->isLoadingScene);
    EXPECT_FALSE(shell->sceneLoadingShown);
    EXPECT_TRUE(h->log.contains("Scene \"GameTwoVexler\" is not in the game"));
}

TEST_F(SceneControlTest, ASongInTheApplicationOpensThePlaySceneWithoutAPack) {
    // A loader is registered although none is needed, so the empty request list shows that the
    // routine did not ask, rather than that there was nobody to ask.
    auto loader = std::make_shared<FakePackLoader>();
    nf::ScenePackLoader::Set(loader);
    nf::Song song;
    song.id = "hilltop";
    screen->StartCoroutine(screen->StartGameRoutine(song, nf::GameMode::FreePlay, 2, false));
    StepSeconds(2.0f);
    EXPECT_EQ(SceneManager::activeSceneName(), SceneController::SCENE_GAME);
    EXPECT_TRUE(loader->requested.empty());
    EXPECT_TRUE(shell->sceneLoadingText.empty());
    EXPECT_EQ(nf::LevelController::ins()->gameDifficultMode, 2);
}

TEST_F(SceneControlTest, ADownloadedSongShowsThePackStatusUntilItIsIn) {
    auto loader = StartPackSong("far-song");
    StepSeconds(1.1f);
    ASSERT_EQ(loader->requested, (std::vector<std::string>{"far-song"}));
    EXPECT_TRUE(h->log.contains("This song is load from server far-song"));
    std::vector<std::string> texts;
    // Runs through 10, 40, 70 and 100. The last value makes isDone true, so the play scene may
    // open from there on; the text is checked only for the first.
    for (int p = 10; p <= 100; p += 30) {
        loader->percent = p;
        h->Step(2);
        texts.push_back(shell->sceneLoadingText);
    }
    EXPECT_EQ(texts.front(), "Downloading data...10%");
    StepSeconds(1.0f);
    EXPECT_EQ(SceneManager::activeSceneName(), SceneController::SCENE_GAME);
}

TEST_F(SceneControlTest, AMissingPackTellsThePlayerReloadsAndTheNextTapWorks) {
    auto loader = StartPackSong("far-song", false);
    StepSeconds(1.1f);
    loader->percent = 100;   // finished, without the stage
    h->Step(3);
    ASSERT_FALSE(shell->toasts.empty());
    EXPECT_EQ(shell->toasts.back(), SceneController::kPackFailToast);
    EXPECT_FALSE(shell->sceneLoadingShown);
    // One build comes from SetUp and one from the reload.
    EXPECT_EQ(menuBuilds, 2);   // the same screen, reloaded
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
    ASSERT_TRUE(screen);        // the reloaded screen's controller
    loader->loaded = true;
    // Uses StartSong and not StartPackSong, so the same loader stays registered, now with its
    // stage. The new request zeroes percent again, hence the second write of 100 after the delay.
    StartSong("far-song");
    StepSeconds(1.1f);
    loader->percent = 100;
    StepSeconds(1.0f);
    EXPECT_EQ(SceneManager::activeSceneName(), SceneController::SCENE_GAME);
}

TEST_F(SceneControlTest, APackLoaderThatNeverFinishesFailsAfterItsBound) {
    auto loader = StartPackSong("stuck");
    h->Step(70);
    loader->percent = 50;   // stays there
    // Steps of a whole second pass the bound in about as many steps as it has seconds. At 60 steps
    // a second it would take sixty times as many.
    for (int i = 0; i < static_cast<int>(SceneController::kPackWaitSeconds) + 5; ++i) h->Step(1, 1.0f);
    ASSERT_FALSE(shell->toasts.empty());
    EXPECT_EQ(shell->toasts.back(), SceneController::kPackFailToast);
    EXPECT_EQ(SceneManager::activeSceneName(), "Menu");
}

}  // namespace
