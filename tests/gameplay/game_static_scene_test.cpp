// The scene side of the player-data store: the component, its fields, the song preparation,
// the store link and the game-service sign-in.
#include <fstream>
#include <functional>

#include "engine/core/harness.hpp"
#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "foundation/foundation_registration.hpp"
#include "foundation/foundation_fixture.hpp"
#include "gameplay/game_controller.hpp"
#include "platform/links.hpp"
#include "platform/services.hpp"

namespace nf::test {
namespace {

using G = GameStatic;

// Tests GameStatic both as a scene component and as a set of statics: loading its fields from
// scene JSON, preparing a song, opening the store page and signing in to a game service. The
// fixture gives the tests their own content folder and a headless harness, while shell records the
// overlay, fades and toasts. PlaySong works across frames, so its tests step the harness and then
// read the callback count, shell and the log. Much of the state is static and has to be put back
// after each test.
void WriteFile(const std::filesystem::path& p) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << "mp3";
}

class GameStaticSceneTest : public FoundationTest {
protected:
    std::filesystem::path content;
    // The process-wide content path as it was before the test, put back in TearDown.
    std::filesystem::path savedContent;
    std::unique_ptr<HeadlessHarness> h;

    void SetUp() override {
        FoundationTest::SetUp();
        savedContent = files::ContentPath();
        content = dir / "content";
        std::filesystem::create_directories(content);
        // From here on, packaged audio is looked up among the files the test itself writes.
        files::SetContentPath(content);
        G::SetGameServiceSignIn(nullptr);
        RegisterFoundationComponents();
        // Scene JSON names components by type string, so this name must be registered before a
        // scene that uses it loads.
        ComponentRegistry::Register<GameController>("GameController");
        h = std::make_unique<HeadlessHarness>();
        shell.emplace();   // a new harness starts from a fresh process state: register again
    }
    void TearDown() override {
        // The harness goes first, while the paths and the base fixture it ran on are still in
        // place.
        h.reset();
        files::SetContentPath(savedContent);
        G::SetGameServiceSignIn(nullptr);
        G::IsConnectedGooglePlayService = false;
        // Undoes the shorter limits some tests set on this static.
        G::songDataWaitSeconds = 15.0f;
        FoundationTest::TearDown();
    }

    // The scene object holds the component, so the returned pointer is good only until that object
    // is destroyed or the harness is replaced.
    G* MakeStore(const char* name = "GameStatic") { return SceneObject::Create(name)->AddComponent<G>(); }
};

TEST_F(GameStaticSceneTest, SceneFieldsLoadAndTheLastCreatedIsTheInstance) {
    EXPECT_EQ(G::ins(), nullptr);
    // References are written as object names: "Round" must resolve to that object's GameController
    // and "ScoreArea" to its transform, while songData keeps its path.
    h->LoadSceneJson(nlohmann::json::parse(R"({"objects": [
      {"name": "Round", "components": [{"type": "GameController"}]},
      {"name": "ScoreArea"},
      {"name": "Store", "components": [{"type": "GameStatic", "currentScreen": 1, "isShowCustomAds": true,
        "numberRevival": 2, "gameController": "Round", "boxScoreArea": "ScoreArea",
        "songData": "MusicData/SongData", "ratePopup": "ScoreArea"}]}]})"));
    // Without its first letter the word matches both "Error" and "error".
    EXPECT_FALSE(h->log.contains("rror"));
    G* store = G::ins();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->currentScreen, GameScreen::GAME_SCREEN);
    EXPECT_TRUE(store->isShowCustomAds);
    EXPECT_EQ(store->numberRevival, 2);
    EXPECT_EQ(store->gameController.get(), SceneObject::Find("Round")->GetComponent<GameController>());
    EXPECT_EQ(store->boxScoreArea.get(), SceneObject::Find("ScoreArea")->transform());
    EXPECT_EQ(store->songData.path(), "MusicData/SongData");
    // A field the JSON leaves out stays empty.
    EXPECT_FALSE(store->listSongController);

    G::OnRoundReset();
    // The static call reached the current instance and cleared the 2 loaded from the scene.
    EXPECT_EQ(store->numberRevival, 0);

    // A second one takes over without a check; once it goes, there is none.
    G* second = MakeStore("Second");
    EXPECT_EQ(G::ins(), second);
    // The first store still exists, yet ins() must not fall back to it, and it must be null
    // without waiting for a frame.
    Destroy(second->gameObject());
    EXPECT_EQ(G::ins(), nullptr);
    G::OnRoundReset();  // no instance: nothing to reset
    // The statics keep working without any instance.
    G::setPlayerCoin(7);
    EXPECT_EQ(G::getPlayerCoin(), 7);
}

// Where a run finds its song data and audio, or what stops it from finding them.
enum class Prep { Online, AudioInData, AudioPackaged, AudioNowhere, BadFileId, DataMissing, DataArrivesLate };

TEST_F(GameStaticSceneTest, PlaySongPreparesOrGivesUpWithTheOverlayClosed) {
    struct Case {
        const char* name;
        Prep setup;
        bool called;        // the ready callback ran
        const char* log;    // a line the run must log
    };
    // The logged flags tell the state before any waiting or fetching, not the outcome. Packaged
    // audio logs audio ready as False and late data logs data ready as False, yet both runs still
    // reach the callback.
    const Case cases[] = {
        {"online song", Prep::Online, true, "isSongDataReady :: True -- isSongAudioReady :: True"},
        {"audio in the data folder", Prep::AudioInData, true, "isSongAudioReady :: True"},
        {"audio in the package", Prep::AudioPackaged, true, "isSongAudioReady :: False"},
        {"audio nowhere", Prep::AudioNowhere, false, "www :: error :: "},
        {"unsafe file id", Prep::BadFileId, false, "bad audio file id"},
        {"song data missing", Prep::DataMissing, false, "isSongDataReady :: False"},
        {"song data arrives while waiting", Prep::DataArrivesLate, true, "isSongDataReady :: False"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files of an earlier case would change a later one: s1.mp3 left in the data folder would
        // make the packaged case log its audio as ready.
        std::filesystem::remove_all(data / "MusicData");
        std::filesystem::remove_all(content / "MusicData");
        // Without this reset, the assignment below would build the new harness before destroying
        // the old one, and two would exist at once.
        h.reset();
        h = std::make_unique<HeadlessHarness>();   // resets the process state
        shell.emplace();
        // Shorter than the 4 s of frames stepped below, so a run without data gives up inside the
        // loop.
        G::songDataWaitSeconds = 2.0f;
        G* store = MakeStore();

        Song song("s1", "", "Song", "Singer", true, c.setup == Prep::Online, false, true);
        switch (c.setup) {
            case Prep::Online: break;
            case Prep::AudioInData: WriteFile(data / "MusicData" / "s1.mp3"); break;
            case Prep::AudioPackaged: WriteFile(content / "MusicData" / "s1.mp3"); break;
            // No file of this name is in either folder, so the fetch itself has to fail.
            case Prep::AudioNowhere: song.id = "s2"; break;
            // The parent step would lead out of the MusicData folder; the id must be refused with
            // a log line and no callback.
            case Prep::BadFileId: song.fileId = "../s1"; break;
            case Prep::DataMissing:
            case Prep::DataArrivesLate:
                // Both cases start out waiting for data; they differ only in the id added during
                // the loop.
                song.IsOnline = true;
                song.hasSongData = true;
                break;
        }
        int calls = 0;
        bool shownWhenCalled = true;
        store->PlaySong(song, [&] {
            ++calls;
            // Records the overlay at the moment of the call, since looking afterwards couldn't
            // show that it closed before the callback ran.
            shownWhenCalled = shell->overlayShown;
        });
        for (int i = 0; i < 40; ++i) {  // 4 s of frames
            // Ten frames have passed, 1 s into the 2 s limit. The id is added as "S1" for the song
            // "s1", so the match must not depend on letter case.
            if (c.setup == Prep::DataArrivesLate && i == 10) KnownSongIds::ids.push_back("S1");
            h->Step(1, 0.1f);
        }
        EXPECT_EQ(calls, c.called ? 1 : 0);
        EXPECT_FALSE(shell->overlayShown);
        EXPECT_FLOAT_EQ(shell->lastFadeSeconds, 0.5f);
        if (c.called) {
            EXPECT_FALSE(shownWhenCalled);
        }
        // Giving up shows exactly one toast; success shows none.
        EXPECT_EQ(shell->toasts.size(), c.called ? 0u : 1u);
        EXPECT_TRUE(h->log.contains(c.log));
        // Checked both ways: the fetch error must also be absent from every other case.
        EXPECT_EQ(h->log.contains("www :: error"), c.setup == Prep::AudioNowhere);
    }
}

TEST_F(GameStaticSceneTest, PlaySongWaitsForMissingDataUntilTheLimit) {
    G::songDataWaitSeconds = 3.0f;
    G* store = MakeStore();
    Song song("s1", "", "Song", "Singer", true, true, true, true);
    bool called = false;
    store->PlaySong(song, [&] { called = true; });
    h->Step(25, 0.1f);  // 2.5 s: still waiting, overlay up
    EXPECT_TRUE(shell->overlayShown);
    EXPECT_TRUE(shell->toasts.empty());
    // 3.5 s in total, past the 3 s limit.
    h->Step(10, 0.1f);
    EXPECT_FALSE(shell->overlayShown);
    // Ends the test if there is no toast, because the next line reads the first one.
    ASSERT_EQ(shell->toasts.size(), 1u);
    EXPECT_EQ(shell->toasts[0], G::kSongNotReadyToast);
    EXPECT_FALSE(called);
}

TEST_F(GameStaticSceneTest, PlaySongStoppedByItsObjectClosesTheOverlay) {
    G* store = MakeStore();
    Song song("s1", "", "Song", "Singer", true, true, true, true);
    bool called = false;
    store->PlaySong(song, [&] { called = true; });
    h->Step(3, 0.1f);
    // If the overlay weren't up here, finding it closed later would prove nothing.
    ASSERT_TRUE(shell->overlayShown);
    Destroy(store->gameObject());
    // 3 s of further frames would expose a callback or overlay that outlived the object.
    h->Step(30, 0.1f);
    EXPECT_FALSE(shell->overlayShown);
    EXPECT_FALSE(called);
    // An inactive object cannot start it at all.
    G* sleeping = MakeStore("Sleeping");
    sleeping->gameObject()->SetActive(false);
    EXPECT_FALSE(sleeping->PlaySong(song, [&] { called = true; }));
}

TEST_F(GameStaticSceneTest, OpenStoreOpensTheStorePage) {
    // The fakes record the links instead of opening them.
    auto fakes = platform::Services::UseFakes();
    EXPECT_TRUE(G::openStore());
    ASSERT_EQ(fakes.links->opened.size(), 1u);
    EXPECT_EQ(fakes.links->opened[0], GameConstants::STORE_PAGE_URL);
    // The services are process-wide, so the desktop ones go back in for later tests.
    platform::Services::UseDesktop();
}

TEST_F(GameStaticSceneTest, GameServiceSignIn) {
    struct Case {
        const char* name;
        // Three states: no service at all, one that answers false and one that answers true.
        std::optional<bool> service;  // none: no game service
        bool connected;
        const char* line;
    };
    const Case cases[] = {
        {"no game service", std::nullopt, false, "Connected to google play service :: False"},
        {"service refuses", false, false, "Connected to google play service :: False"},
        {"service signs in", true, true, "Connected to google play service :: True"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, because two cases expect the same line and the first
        // could otherwise satisfy the second.
        LogCapture log;
        G::IsConnectedGooglePlayService = false;
        int asked = 0;
        if (c.service) {
            bool answer = *c.service;
            // The hook runs after this block has ended, so answer is captured by copy; asked lives
            // for the whole pass and can be a reference.
            G::SetGameServiceSignIn([&asked, answer](std::function<void(bool)> done) {
                ++asked;
                done(answer);
            });
        } else {
            G::SetGameServiceSignIn(nullptr);
        }
        G::ConnectToGooglePlayService();
        EXPECT_EQ(G::IsConnectedGooglePlayService, c.connected);
        EXPECT_TRUE(log.containsExact(c.line));
        G::ConnectToGooglePlayService();  // asks again only while not connected
        // A connected service is asked once, a refusing one on both calls, and with no hook the
        // count stays 0.
        EXPECT_EQ(asked, c.service ? (c.connected ? 1 : 2) : 0);
    }
}

TEST_F(GameStaticSceneTest, GameServiceAnswerArrivingLater) {
    std::function<void(bool)> pending;
    // Keeps the callback instead of answering, as a service that replies later would.
    G::SetGameServiceSignIn([&](std::function<void(bool)> done) { pending = std::move(done); });
    G::ConnectToGooglePlayService();
    EXPECT_FALSE(G::IsConnectedGooglePlayService);
    // Calling an empty std::function throws, so the test stops here if no callback was handed
    // over.
    ASSERT_TRUE(pending);
    pending(true);
    EXPECT_TRUE(G::IsConnectedGooglePlayService);
}

}  // namespace
}  // namespace nf::test
