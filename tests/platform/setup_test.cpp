// Platform services wired into the engine frame: adverts through the dispatcher drain,
// remote values over the web layer, app state to the engine, the analytics recorder choice
// and the --file option.
#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/harness.hpp"
#include "engine/store/files.hpp"
#include "engine/store/prefs.hpp"
#include "platform/analytics.hpp"
#include "platform/app_state.hpp"
#include "platform/dispatcher.hpp"
#include "platform/fake_ads.hpp"
#include "platform/file_picker.hpp"
#include "platform/remote_values.hpp"
#include "platform/setup.hpp"
#include "support/loopback_server.hpp"
#include "support/test_dirs.hpp"

namespace fs = std::filesystem;
using namespace nf::ads;
using nf::analytics::RemoteValues;
using nf::platform::MainThreadDispatcher;

namespace {

// The prefix keeps these folders apart from those of other tests that share the helper.
fs::path TempDir(const std::string& name) { return nf::test::FreshProcessTmpDir("setup_" + name); }

using nf::test::StepUntil;

// ---- adverts -----------------------------------------------------------------------------

// Loads an interstitial in Start and notes each event with its thread and frame, and each
// Update, so the order inside a frame shows.
class AdWatcher : public nf::MonoBehaviour {
public:
    static constexpr const char* TypeName = "AdWatcher";
    static inline FakeAdSdk* sdk = nullptr;   // the test's fake, alive for the whole test
    // Stays 0 until Start has asked for the advert; a successful Load gives another number.
    AdId id = 0;
    std::vector<std::string> notes;
    std::vector<std::thread::id> threads;

    // Adds to both lists, while Update adds only to notes. The lists therefore differ in length,
    // and an index into one does not fit the other.
    void note(const std::string& what) {
        notes.push_back(what + "@" + std::to_string(nf::Time::frameCount));
        threads.push_back(std::this_thread::get_id());
    }

protected:
    void Start() override {
        // The network keeps these beyond this call: a handle, never `this`.
        nf::Handle<AdWatcher> self = this;
        // The handle tests false once the component is gone, so an event that comes late is
        // dropped and does not touch freed memory.
        auto noteIfAlive = [self](const char* what) {
            if (self) self->note(what);
        };
        AdEvents ev;
        ev.loaded = [noteIfAlive] { noteIfAlive("loaded"); };
        ev.presented = [noteIfAlive] { noteIfAlive("presented"); };
        ev.closed = [noteIfAlive] { noteIfAlive("closed"); };
        ev.rewardEarned = [noteIfAlive](const AdReward&) { noteIfAlive("reward"); };
        id = sdk->Load(AdFormat::Rewarded, "unit-reward", ev);
    }
    // These entries are the marks against which the place of an event inside its frame is judged.
    void Update() override { notes.push_back("update@" + std::to_string(nf::Time::frameCount)); }
};

// Matches the start of a note, so "closed" finds "closed@12" whatever the frame was.
bool Has(const std::vector<std::string>& notes, const std::string& prefix) {
    for (const auto& n : notes)
        if (n.rfind(prefix, 0) == 0) return true;
    return false;
}

TEST(PlatformFrame, WorkerThreadAdvertEventsReachComponentsOnlyInTheFrameDrain) {
    nf::HeadlessHarness h;
    // Time moves only when the test assigns to it, so latencies pass without waiting. It is
    // declared before the fake, whose clock refers to it.
    double now = 0;
    FakeAdSdk sdk;   // on MainThreadDispatcher::Main(), which every frame drains
    sdk.SetClock([&now] { return now; });
    sdk.SetEventThread(EventThread::Worker);
    FakeAdScript script;
    // Loading starts at 0 and is due at 1.0. The advert is shown at 1.0 for 0.5, so setting the
    // clock to 2.0 later is past its end.
    script.loadLatency = 1.0;
    script.showDuration = 0.5;
    sdk.SetScript(AdFormat::Rewarded, script);
    AdWatcher::sdk = &sdk;
    const auto mainThread = std::this_thread::get_id();
    // The main dispatcher is shared by the whole process and may have counted posts before, so
    // only the growth is compared.
    const size_t foreignBefore = MainThreadDispatcher::Main().PostedFromOtherThreads();

    auto* watcher = nf::SceneObject::Create("Watcher")->AddComponent<AdWatcher>();
    nf::Handle<AdWatcher> w = watcher;
    h.Step();   // Start loads; nothing is due yet
    ASSERT_NE(w->id, 0u);

    // The worker raises "loaded" between frames: it waits in the queue, unseen.
    now = 1.0;
    sdk.Pump();
    // Without this wait the worker might not have posted yet, and the count below could still be
    // 0.
    sdk.WaitForWorker();
    EXPECT_EQ(MainThreadDispatcher::Main().Pending(), 1u);
    EXPECT_GT(MainThreadDispatcher::Main().PostedFromOtherThreads(), foreignBefore);
    EXPECT_FALSE(Has(w->notes, "loaded"));

    h.Step();   // delivered by this frame's drain, before this frame's Update
    const std::string f = std::to_string(h.frame());
    // Has to stop the test on failure: for a missing note the search below would give the length
    // of the list, which is no position.
    ASSERT_TRUE(Has(w->notes, "loaded@" + f));
    auto at = [&](const std::string& n) { return std::find(w->notes.begin(), w->notes.end(), n) - w->notes.begin(); };
    EXPECT_LT(at("loaded@" + f), at("update@" + f));

    // The rest comes from the fake's own pump inside the frames; the test only steps.
    ASSERT_TRUE(sdk.Show(w->id));
    now = 2.0;
    ASSERT_TRUE(StepUntil(h, [&] { return Has(w->notes, "closed"); }));
    for (const char* e : {"presented", "reward", "closed"}) EXPECT_TRUE(Has(w->notes, e)) << e;
    // Covers the events raised on the worker as well: each callback ran on the thread that steps
    // the frames.
    for (auto id : w->threads) EXPECT_EQ(id, mainThread);
    // The fake is a local of this test, so the static pointer must not outlive it.
    AdWatcher::sdk = nullptr;
}

TEST(PlatformFrame, MainThreadEventsOfTheFakeArriveInTheFrameThatRaisesThem) {
    nf::HeadlessHarness h;
    double now = 0;
    // No event thread is chosen here, so the fake raises its events in the pump and not on a
    // worker.
    FakeAdSdk sdk;
    sdk.SetClock([&now] { return now; });
    FakeAdScript script;
    script.loadLatency = 1.0;
    sdk.SetScript(AdFormat::Rewarded, script);
    AdWatcher::sdk = &sdk;
    auto* watcher = nf::SceneObject::Create("Watcher")->AddComponent<AdWatcher>();
    nf::Handle<AdWatcher> w = watcher;
    h.Step();
    now = 1.0;
    h.Step();   // the frame's pump raises "loaded", the same frame's drain delivers it
    EXPECT_TRUE(Has(w->notes, "loaded@" + std::to_string(h.frame())));
    AdWatcher::sdk = nullptr;
}

// ---- remote values -----------------------------------------------------------------------

class RemoteServer {
public:
    // The routes are in place before Start, so a request cannot arrive ahead of them.
    RemoteServer() {
        httplib::Server& server = http_.server();
        server.Get("/remote.json", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content(R"({"songs_version": 7, "welcome": "hi", "flags": {"a": true}})", "application/json");
        });
        server.Get("/gone.json", [](const httplib::Request&, httplib::Response& res) {
            // The body is a valid JSON object, so the status is the only reason to turn this reply
            // down.
            res.status = 404;
            res.set_content("{}", "application/json");
        });
        http_.Start();
    }
    std::string url(const std::string& path) const { return http_.url(path); }
    // Atomic because the routes run on the server's threads while the test reads the count on its
    // own.
    std::atomic<int> hits{0};

private:
    nf::test::HttpLoopback http_;   // last: it stops before the members its routes use go
};

TEST(PlatformFrame, RemoteValuesFromALoopbackServerBecomeReadyAfterSomeFrames) {
    nf::HeadlessHarness h;
    // Install supplies the fetch function that goes through the web layer; this test sets none
    // itself.
    nf::platform::Install();
    RemoteServer server;
    RemoteValues& rv = RemoteValues::Instance();
    // The instance is shared by the process, so values from an earlier test must go before
    // readiness is checked.
    rv.Reset();

    // Empty means the callback has not run yet, which a plain bool could not tell from a reported
    // failure.
    std::optional<bool> loaded;
    rv.FetchFrom(server.url("/remote.json"), [&](bool ok) { loaded = ok; });
    EXPECT_FALSE(rv.IsReady()) << "the fetch never blocks the caller";
    EXPECT_FALSE(loaded);
    const int startFrame = h.frame();
    // The reply is delivered by a frame, so the test has to step; waiting without stepping would
    // never see it.
    ASSERT_TRUE(StepUntil(h, [&] { return rv.IsReady(); }));
    EXPECT_GT(h.frame(), startFrame);
    EXPECT_EQ(loaded, std::optional<bool>(true));
    EXPECT_EQ(rv.GetString("songs_version", ""), "7");
    EXPECT_EQ(rv.GetString("welcome", ""), "hi");
    // The object comes back as compact JSON, without the space the server sent.
    EXPECT_EQ(rv.GetString("flags", ""), R"({"a":true})");
    EXPECT_EQ(server.hits.load(), 1);

    // An error status keeps what was loaded, with the reason in the log.
    nf::LogCapture log;
    // Emptied so that the wait below ends on the second callback and not on the answer of the
    // first. IsReady cannot serve here because it stays true throughout.
    loaded.reset();
    rv.FetchFrom(server.url("/gone.json"), [&](bool ok) { loaded = ok; });
    ASSERT_TRUE(StepUntil(h, [&] { return loaded.has_value(); }));
    EXPECT_EQ(loaded, std::optional<bool>(false));
    EXPECT_TRUE(rv.IsReady());
    EXPECT_EQ(rv.GetString("welcome", ""), "hi");
    EXPECT_TRUE(log.contains("remote values: HTTP 404 from " + server.url("/gone.json")));
    EXPECT_TRUE(log.contains("remote values: fetching " + server.url("/gone.json") + " failed; keeping the current values"));
    rv.Reset();
    nf::platform::Uninstall();
}

// ---- app state ---------------------------------------------------------------------------

class PauseCounter : public nf::MonoBehaviour {
public:
    static constexpr const char* TypeName = "PauseCounter";
    std::vector<std::string> heard;

protected:
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { heard.push_back("quit"); }
};

TEST(PlatformFrame, AppStateReachesTheEngineOnceWhicheverSideReportsIt) {
    auto dir = TempDir("appstate");
    ASSERT_TRUE(nf::PlayerPrefs::Open(dir / "prefs.sqlite"));
    auto& notifier = nf::platform::AppStateNotifier::Main();
    // The notifier belongs to the whole process, so a state left by another test could hide the
    // first change here.
    notifier.ResetForTests();
    {
        nf::HeadlessHarness h;
        nf::platform::Install();
        nf::platform::Install();   // a second call does not subscribe twice
        auto* counter = nf::SceneObject::Create("Counter")->AddComponent<PauseCounter>();
        nf::Handle<PauseCounter> c = counter;
        h.Step();

        // The test never asks for a save itself; the value is looked for again after the store has
        // been closed and reopened.
        nf::PlayerPrefs::SetInt("best", 42);
        notifier.NotifyPause();
        notifier.NotifyPause();           // focus lost, then minimised
        h.engine().SetPaused(true);       // the backend also told the engine
        EXPECT_TRUE(h.engine().paused());
        notifier.NotifyResume();
        // A single resume also lifts the pause that was set on the engine directly.
        EXPECT_FALSE(h.engine().paused());
        notifier.NotifyQuit();
        h.engine().Quit();
        EXPECT_TRUE(h.engine().quitRequested());
        // Three reports of a pause give one "pause", and two of quitting give one "quit". This is
        // checked inside the block, while the harness and its scene are alive.
        EXPECT_EQ(c->heard, (std::vector<std::string>{"pause", "resume", "quit"}));
    }
    // No engine any more: a pause still saves the preferences and nothing breaks.
    notifier.ResetForTests();
    // No harness is alive now, so the pause below has to be handled without an engine to pass it
    // to.
    nf::platform::Install();
    notifier.NotifyPause();
    // Closing and opening again makes the check read the value from the file and not from memory.
    nf::PlayerPrefs::Close();
    ASSERT_TRUE(nf::PlayerPrefs::Open(dir / "prefs.sqlite"));
    EXPECT_EQ(nf::PlayerPrefs::GetInt("best"), 42);
    nf::PlayerPrefs::Close();
    nf::platform::Uninstall();
    notifier.ResetForTests();
    fs::remove_all(dir);
}

// ---- analytics recorder ------------------------------------------------------------------

TEST(PlatformSetup, PlayerBuildsRecordAnalyticsAsJsonLinesAndTestsInMemory) {
    using nf::analytics::Analytics;
    auto dir = TempDir("analytics");
    // The data folder is a process-wide setting, so the old one is kept and put back at the end.
    const fs::path before = nf::files::PersistentDataPath();
    nf::files::SetPersistentDataPath(dir);

    // Comes after the folder is set, so that the recorder's file lands in this test's folder.
    nf::platform::Install(nf::platform::PlayerBuildOptions());
    Analytics::Design("Setup:JsonLines");
    // Read while the recorder is still installed: the event must be on disk as soon as it has been
    // sent.
    auto events = nf::analytics::ReadJsonLines(dir / "analytics.jsonl");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, "Setup:JsonLines");

    nf::platform::Install();   // the default: memory, nothing more in the file
    // The cast gives null for a recorder of another type, so the next check proves that the
    // default is the one in memory.
    auto memory = std::dynamic_pointer_cast<nf::analytics::MemoryRecorder>(Analytics::CurrentRecorder());
    ASSERT_NE(memory, nullptr);
    Analytics::Design("Setup:Memory");
    EXPECT_EQ(memory->Count("Setup:Memory"), 1u);
    // Still one line: the second Install replaced the file recorder and did not add to it.
    EXPECT_EQ(nf::analytics::ReadJsonLines(dir / "analytics.jsonl").size(), 1u);

    nf::platform::Uninstall();
    nf::files::SetPersistentDataPath(before);
    fs::remove_all(dir);
}

// ---- --file ------------------------------------------------------------------------------

TEST(PlatformSetup, FileOptionHandsAnExistingFileToThePickerAfterStartUp) {
    auto dir = TempDir("file");
    const fs::path song = dir / "my song.wav";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is used. Four letters are enough, as the picker accepts it without real audio.
    std::ofstream(song) << "RIFF";
    auto& picker = nf::platform::FilePicker::Main();

    struct Case {
        const char* name;
        std::vector<std::string> args;
        // How many arguments were used: 2 for the option with its path, 0 when another option
        // stands there, and -1 when the path is missing or refused.
        int used;
        std::vector<std::string> logs;
    };
    const std::vector<Case> cases = {
        {"good path", {"notefall", "--file", song.string()}, 2, {}},
        {"missing file", {"notefall", "--file", (dir / "gone.wav").string()}, -1,
         {"file picker: no such file: " + (dir / "gone.wav").string(),
          "notefall: --file " + (dir / "gone.wav").string() + " refused"}},
        {"a folder", {"notefall", "--file", dir.string()}, -1, {"file picker: not a regular file: " + dir.string()}},
        {"no value", {"notefall", "--file"}, -1, {"notefall: --file needs the path of an audio file"}},
        {"another option", {"notefall", "--song", "x"}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the path held from the case before, which would otherwise still be pending in the
        // next one.
        picker.ResetForTests();
        nf::LogCapture log;
        EXPECT_EQ(picker.HandleFileOption(c.args, 1), c.used);
        for (const auto& line : c.logs) EXPECT_TRUE(log.contains(line)) << line;
        // Nobody has subscribed, so an accepted path stays held, and a refused one leaves nothing
        // behind.
        EXPECT_EQ(picker.Pending().has_value(), c.used == 2);
    }

    // Parsed before the engine exists; the song menu subscribing later still gets it.
    picker.ResetForTests();
    // The path is taken in before the harness is made, so neither its start nor the three frames
    // may clear it.
    ASSERT_EQ(picker.HandleFileOption({"notefall", "--file", song.string()}, 1), 2);
    // Declared outside the block because the subscription refers to it and lasts until
    // ResetForTests, beyond the harness.
    std::vector<std::string> got;
    {
        nf::HeadlessHarness h(1, 1080, 1920, nf::HeadlessHarness::StartState::Kept);   // as the game's own run
        h.Step(3);
        picker.Subscribe([&](const std::string& p) { got.push_back(p); });
    }
    // The picker hands out an absolute path with dot parts removed, so the expected text is built
    // the same way.
    EXPECT_EQ(got, (std::vector<std::string>{fs::absolute(song).lexically_normal().string()}));
    picker.ResetForTests();
    fs::remove_all(dir);
}

}  // namespace
