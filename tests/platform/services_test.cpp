/*
 * Tests the platform services one at a time: haptics and store review, the device id, application
 * facts and quitting, the main thread dispatcher, app state, and the file picker. The dispatcher,
 * notifier and picker are built locally in each test, so nothing carries over between them. The
 * service registry, data folder, application id and quit flag belong to the whole process, so
 * their tests depend on the order of setting and resetting. Logged text is part of what is
 * checked, through a capture opened before the calls that write it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/frame_hooks.hpp"
#include "engine/core/log.hpp"
#include "engine/store/files.hpp"
#include "platform/app_state.hpp"
#include "platform/device.hpp"
#include "platform/dispatcher.hpp"
#include "platform/file_picker.hpp"
#include "platform/services.hpp"
#include "support/test_dirs.hpp"

namespace fs = std::filesystem;
using namespace nf::platform;

namespace {

fs::path tempDir(const std::string& name) { return nf::test::FreshProcessTmpDir("platform_" + name); }

TEST(Haptics, DesktopLogsOnceAndTheFakeRecords) {
    DesktopHaptics desktop;
    nf::LogCapture log;
    desktop.Play(HapticPattern::MediumImpact);
    desktop.Play(HapticPattern::Failure);
    desktop.Stop();
    // Three calls on one object, one line in the log.
    EXPECT_EQ(log.count("haptics:"), 1u);

    auto fakes = Services::UseFakes();
    Services::Haptics().Play(HapticPattern::MediumImpact);
    Services::Haptics().Play(HapticPattern::Failure);
    Services::Haptics().Stop();
    Services::Review().RequestReview();
    EXPECT_EQ(fakes.haptics->played, (std::vector<HapticPattern>{HapticPattern::MediumImpact, HapticPattern::Failure}));
    EXPECT_EQ(fakes.haptics->stops, 1);
    EXPECT_EQ(fakes.review->requests, 1);
    // From here the registry answers with desktop services again, so the review request below is
    // logged and not recorded by the fake.
    Services::UseDesktop();
    nf::LogCapture log2;
    Services::Review().RequestReview();
    EXPECT_TRUE(log2.contains("store review:"));
}

TEST(DeviceId, IsAUuidV4CreatedOnceAndKeptInTheDataFolder) {
    fs::path dir = tempDir("deviceid");
    nf::files::SetPersistentDataPath(dir);
    std::string id = DeviceId();
    EXPECT_TRUE(IsUuidV4(id)) << id;
    EXPECT_EQ(DeviceId(), id);
    // The file holds the id and a newline, so reading it back has to drop the newline before the
    // id is checked.
    EXPECT_EQ(*nf::files::ReadFileText(dir / "device_id"), id + "\n");

    // Another folder, another device; back to the first, the same id from its file.
    fs::path other = tempDir("deviceid2");
    nf::files::SetPersistentDataPath(other);
    // The id follows the current data folder: one remembered from the first folder must not be
    // returned here.
    std::string second = DeviceId();
    EXPECT_NE(second, id);
    nf::files::SetPersistentDataPath(dir);
    EXPECT_EQ(DeviceId(), id);

    // A damaged file gets a new id, which is then kept.
    fs::path third = tempDir("deviceid3");
    { std::ofstream(third / "device_id") << "not-a-uuid"; }
    nf::files::SetPersistentDataPath(third);
    nf::LogCapture log;
    std::string fresh = DeviceId();
    EXPECT_TRUE(IsUuidV4(fresh));
    EXPECT_TRUE(log.contains("is damaged"));
    EXPECT_EQ(*nf::files::ReadFileText(third / "device_id"), fresh + "\n");

    std::set<std::string> many;
    for (int i = 0; i < 200; ++i) {
        std::string u = NewUuidV4();
        ASSERT_TRUE(IsUuidV4(u)) << u;
        many.insert(u);
    }
    // The set drops duplicates, so 200 entries means that no two ids were equal.
    EXPECT_EQ(many.size(), 200u);
    // In order: empty, too short, upper-case digits, version 1 where 4 is needed, a variant digit
    // c outside 8, 9, a and b, and an x in place of the first hyphen.
    for (const char* bad : {"", "0123", "ABCDEF01-2345-4789-8abc-def012345678", "abcdef01-2345-1789-8abc-def012345678",
                            "abcdef01-2345-4789-cabc-def012345678", "abcdef01x2345-4789-8abc-def012345678"})
        EXPECT_FALSE(IsUuidV4(bad)) << bad;
    for (const auto& d : {dir, other, third}) fs::remove_all(d);
}

TEST(DeviceFacts, ApplicationIdProfileAndQuit) {
    EXPECT_EQ(ApplicationId(), "com.notefall.game");
    SetApplicationId("com.example.other");
    EXPECT_EQ(ApplicationId(), "com.example.other");
    // Put back because the id is held for the whole process.
    SetApplicationId("com.notefall.game");

    EXPECT_EQ(CurrentProfile(), Profile::Desktop);
    EXPECT_EQ(ParseProfile("device"), Profile::Device);
    EXPECT_EQ(ParseProfile("desktop"), Profile::Desktop);
    // Profile names are matched with their case, and an unknown name gives no value, not a
    // default.
    EXPECT_EQ(ParseProfile("Device"), std::nullopt);

    // Clears any quit request and listeners left in the process-wide state; the call at the end
    // does the same for later tests.
    Quit::ResetForTests();
    int calls = 0;
    Quit::OnRequest([&] { ++calls; });
    int removed = Quit::OnRequest([&] { calls += 100; });
    Quit::RemoveOnRequest(removed);
    EXPECT_FALSE(Quit::Requested());
    Quit::Request();
    Quit::Request();
    EXPECT_TRUE(Quit::Requested());
    // 1 proves two things: the second request was not reported again, which would give 2, and the
    // removed listener stayed silent, as it would have added 100.
    EXPECT_EQ(calls, 1);
    Quit::ResetForTests();
}

TEST(Dispatcher, RunsPostsFromAnyThreadInOrderOnTheDrainingThread) {
    MainThreadDispatcher d;
    std::vector<int> order;
    std::vector<std::thread::id> ranOn;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 100; ++i)
                d.Post([&, t, i] {
                    // Packs thread and position into one number: post 37 of thread 2 is 2037, and
                    // dividing by 1000 gives the thread back.
                    order.push_back(t * 1000 + i);
                    ranOn.push_back(std::this_thread::get_id());
                });
        });
    // All posts are in the queue before Drain runs. The two vectors are touched only by the
    // draining thread, so they need no lock.
    for (auto& th : threads) th.join();
    EXPECT_EQ(d.Pending(), 400u);
    EXPECT_EQ(d.PostedFromOtherThreads(), 400u);
    EXPECT_EQ(d.Drain(), 400u);
    ASSERT_EQ(order.size(), 400u);
    // Each thread's posts keep their order.
    for (int t = 0; t < 4; ++t) {
        // Below the smallest possible entry, which is 0 for the first post of thread 0.
        int last = -1;
        for (int v : order)
            if (v / 1000 == t) {
                EXPECT_GT(v, last);
                last = v;
            }
    }
    for (auto id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(Dispatcher, ActionsPostedWhileDrainingWaitAndAFailureDoesNotStopTheRest) {
    MainThreadDispatcher d;
    std::vector<std::string> ran;
    d.Post([&] {
        ran.push_back("a");
        // Posting from inside a running action must work, but the new action waits for the next
        // Drain; otherwise an action that reposts itself would keep one Drain going for ever.
        d.Post([&] { ran.push_back("later"); });
    });
    d.Post([] { throw std::runtime_error("boom"); });
    d.Post([&] { ran.push_back("b"); });
    nf::LogCapture log;
    // The action that throws counts as run; the one posted during the drain does not.
    EXPECT_EQ(d.Drain(), 3u);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(log.contains("dispatcher: posted action failed: boom"));
    EXPECT_EQ(d.Drain(), 1u);
    EXPECT_EQ(ran.back(), "later");
}

TEST(Dispatcher, FrameHookDrainsAtPreUpdate) {
    MainThreadDispatcher d;
    d.InstallFrameHook();
    d.InstallFrameHook();  // once only
    int runs = 0;
    // Joined at once, so the post is surely queued before the first phase runs.
    std::thread([&] { d.Post([&] { ++runs; }); }).join();
    nf::FrameHooks::Run(nf::FramePhase::BeginFrame);
    EXPECT_EQ(runs, 0);
    nf::FrameHooks::Run(nf::FramePhase::PreUpdate);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(d.IsMainThread());
    // The dispatcher is a local, so its hook has to go before it does. Posts made afterwards stay
    // in the queue, and the count remains 1.
    d.RemoveFrameHook();
    d.Post([&] { ++runs; });
    nf::FrameHooks::Run(nf::FramePhase::PreUpdate);
    EXPECT_EQ(runs, 1);
}

TEST(AppState, ReportsChangesOnceAndSurvivesUnsubscribeWhileNotifying) {
    AppStateNotifier n;
    std::vector<std::string> heard;
    // Declared before the first listener, which captures it by reference and reads the id only
    // when Quit arrives, long after the second Subscribe has filled it in.
    int second = 0;
    int first = n.Subscribe([&](AppState s) {
        heard.push_back(std::string(AppStateName(s)));
        if (s == AppState::Quit) n.Unsubscribe(second);  // removes a later listener mid-call
    });
    second = n.Subscribe([&](AppState s) { heard.push_back("2:" + std::string(AppStateName(s))); });
    n.NotifyResume();  // already in the foreground
    n.NotifyPause();
    n.NotifyPause();   // focus lost, then minimised: one pause
    n.NotifyResume();
    n.NotifyQuit();
    n.NotifyQuit();
    // Two real changes heard by two listeners give four entries. Quit adds only the first
    // listener's, since that one removes the second before its turn.
    EXPECT_EQ(heard, (std::vector<std::string>{"Background", "2:Background", "Foreground", "2:Foreground", "Quit"}));
    n.Unsubscribe(first);
    {
        // Unsubscribes at the end of the block, so the resume after it adds nothing and "scoped"
        // stays the last entry.
        ScopedAppStateSubscription scoped(n, [&](AppState) { heard.push_back("scoped"); });
        n.NotifyPause();
    }
    n.NotifyResume();
    EXPECT_EQ(heard.back(), "scoped");
    // The state keeps changing even when nobody listens.
    EXPECT_EQ(n.Current(), AppState::Foreground);
}

TEST(FilePicker, DeliversOnlyExistingRegularFilesAndHoldsOneForALaterListener) {
    fs::path dir = tempDir("picker");
    fs::path song = dir / "my song.ogg";
    { std::ofstream(song) << "audio"; }
    fs::create_symlink(song, dir / "link.ogg");
    FilePicker picker;
    nf::LogCapture log;

    // Held until someone listens.
    EXPECT_TRUE(picker.SetPendingPath(song));
    std::vector<std::string> got;
    // Subscribing delivers the held path before it returns, and uses it up: nothing is pending
    // afterwards.
    int id = picker.Subscribe([&](const std::string& p) { got.push_back(p); });
    EXPECT_EQ(got, (std::vector<std::string>{song.string()}));
    EXPECT_FALSE(picker.Pending());

    struct Case {
        fs::path path;
        bool ok;
        const char* log;
    };
    const Case cases[] = {
        {dir / "missing.ogg", false, "file picker: no such file"},
        {dir, false, "file picker: not a regular file"},
        {"/dev/null", false, "file picker: not a regular file"},
        {"", false, "file picker: no file given"},
        {dir / "link.ogg", true, nullptr},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so a message from an earlier one cannot satisfy the check.
        log.clear();
        size_t before = got.size();
        EXPECT_EQ(picker.SetPendingPath(c.path), c.ok) << c.path;
        EXPECT_EQ(got.size(), before + (c.ok ? 1 : 0)) << c.path;
        if (c.log) {
            EXPECT_TRUE(log.contains(c.log)) << c.path;
        }
    }
    // A link to a regular file is accepted and delivered under its own name, not its target's.
    EXPECT_EQ(got.back(), (dir / "link.ogg").string());

    picker.Unsubscribe(id);
    picker.RequestPick();
    EXPECT_EQ(picker.PickRequests(), 1);
    fs::remove_all(dir);
}

}  // namespace
