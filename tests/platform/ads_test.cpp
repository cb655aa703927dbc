/*
 * Drives two fake advert networks, one addressed by advert id and one by placement name, and
 * compares the callbacks they raise with expected text. A test scripts an outcome, loads and
 * shows, and moves time by assigning the fixture's clock value. The fakes post their events to a
 * dispatcher, from the main thread or a worker, and nothing reaches the recorder until the
 * dispatcher is drained. The frame helpers run those stages in order. Scripts have to be set
 * before the load they should affect.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/dispatcher.hpp"
#include "platform/fake_ads.hpp"

using namespace nf::ads;
using nf::platform::MainThreadDispatcher;

namespace {

// Collects the events of one advert as text, and checks each runs on the test's thread.
struct Trace {
    std::vector<std::string> events;
    // Taken when the Trace is built, so it has to be created on the thread that drains the
    // dispatcher.
    std::thread::id main = std::this_thread::get_id();
    int offMain = 0;

    // Records the event even when it arrives on the wrong thread and counts the mistake
    // separately, so a test can check order and thread independently.
    void note(std::string what) {
        if (std::this_thread::get_id() != main) ++offMain;
        events.push_back(std::move(what));
    }
    // Puts commas only between entries: no events give an empty string, and two give
    // "loaded,closed". The list is kept, so later calls return the whole history.
    std::string joined() const {
        std::string out;
        for (const auto& e : events) out += (out.empty() ? "" : ",") + e;
        return out;
    }
    // The lambdas hold a pointer to this Trace. It must stay in place, neither moved nor copied,
    // for as long as its advert can still deliver events.
    AdEvents callbacks() {
        AdEvents ev;
        ev.loaded = [this] { note("loaded"); };
        ev.failedToLoad = [this](const AdError& e) { note("failedToLoad:" + e.message); };
        ev.presented = [this] { note("presented"); };
        ev.failedToPresent = [this](const AdError& e) { note("failedToPresent:" + e.message); };
        ev.impression = [this] { note("impression"); };
        ev.clicked = [this] { note("clicked"); };
        ev.rewardEarned = [this](const AdReward& r) { note("reward:" + r.type); };
        ev.closed = [this] { note("closed"); };
        // The amount is printed as the plain number the network reports, so USD with 1500 becomes
        // "paid:USD:1500".
        ev.paid = [this](const AdValue& v) { note("paid:" + v.currencyCode + ":" + std::to_string(v.value)); };
        return ev;
    }
};

class FakeAdsTest : public ::testing::Test {
protected:
    // Reads the member on every call, so a test moves time simply by assigning to it; no real
    // waiting is involved.
    FakeAdsTest() { sdk.SetClock([this] { return now; }); }

    // Lets the fake raise what is due and delivers it, as one frame would.
    void frame() {
        // The order matters: Pump raises what is due, the wait lets the worker finish posting, and
        // Drain delivers. Draining before the wait could leave worker events for the next frame.
        sdk.Pump();
        sdk.WaitForWorker();
        dispatcher.Drain();
    }

    // The clock value and dispatcher are declared before the fake that uses them, so they are
    // built first and destroyed last.
    double now = 0;
    MainThreadDispatcher dispatcher;
    FakeAdSdk sdk{dispatcher, "MainNet"};
};

TEST_F(FakeAdsTest, InterstitialLoadsAfterItsLatencyAndClosesAfterItsShowTime) {
    FakeAdScript script;
    // Loaded at 2.0 and shown at once, the advert closes at 2.0 + 5.0 = 7.0; the checks below sit
    // at 6.9 and 7.0.
    script.loadLatency = 2.0;
    script.outcome = ShowOutcome::CloseOnly;
    script.showDuration = 5.0;
    sdk.SetScript(AdFormat::Interstitial, script);

    Trace t;
    AdId id = sdk.Load(AdFormat::Interstitial, "unit-full", t.callbacks());
    frame();
    EXPECT_EQ(t.joined(), "");
    EXPECT_FALSE(sdk.IsLoaded(id));
    now = 2.0;
    frame();
    EXPECT_EQ(t.joined(), "loaded");
    ASSERT_TRUE(sdk.IsLoaded(id));

    ASSERT_TRUE(sdk.Show(id));
    // Only drained, without a Pump: "presented" and "impression" are posted by Show itself, while
    // the close waits for the clock.
    dispatcher.Drain();
    EXPECT_EQ(t.joined(), "loaded,presented,impression");
    EXPECT_FALSE(sdk.IsLoaded(id));          // a full-screen advert shows once
    EXPECT_FALSE(sdk.Show(id));
    now = 6.9;
    frame();
    EXPECT_EQ(t.events.back(), "impression");
    now = 7.0;
    frame();
    EXPECT_EQ(t.joined(), "loaded,presented,impression,closed");
    // Show was called twice, but the refused second call isn't counted.
    EXPECT_EQ(sdk.CountCalls("show", AdFormat::Interstitial), 1);
}

// Every full-screen format under every scripted outcome, with events raised on the main
// thread and on the fake's worker thread.
TEST_F(FakeAdsTest, ScriptedOutcomesDriveTheRightCallbacksOnTheMainThread) {
    struct Case {
        ShowOutcome outcome;
        const char* rewarded;  // events after "loaded" for a rewarded format
        const char* plain;     // the same for interstitial and app open
    };
    // "paid" comes before "reward", and "reward" before "closed". Formats without a reward run
    // RewardThenClose as a plain close. An advert that fails to present reports no impression and
    // no payment.
    const Case cases[] = {
        {ShowOutcome::RewardThenClose, "presented,impression,paid:USD:1500,reward:Coins,closed",
         "presented,impression,paid:USD:1500,closed"},
        {ShowOutcome::CloseOnly, "presented,impression,paid:USD:1500,closed", "presented,impression,paid:USD:1500,closed"},
        {ShowOutcome::FailToPresent, "failedToPresent:no view", "failedToPresent:no view"},
        {ShowOutcome::NoEvent, "", ""},
    };
    const AdFormat formats[] = {AdFormat::Rewarded, AdFormat::RewardedInterstitial, AdFormat::Interstitial,
                                AdFormat::AppOpen};
    // Two threads, four outcomes and four formats make 32 adverts, all through the same fake, so
    // state left over from one would disturb the next.
    for (EventThread thread : {EventThread::Main, EventThread::Worker}) {
        sdk.SetEventThread(thread);
        for (const auto& c : cases) {
            for (AdFormat format : formats) {
                FakeAdScript script;
                script.outcome = c.outcome;
                script.presentError = {7, "no view"};
                // Scripted for every outcome, but reported only by those that present the advert.
                script.paid = AdValue{"USD", 2, 1500};
                script.reward = {"Coins", 10};
                sdk.SetScript(format, script);
                Trace t;
                AdId id = sdk.Load(format, "unit", t.callbacks());
                frame();
                ASSERT_TRUE(sdk.IsLoaded(id));
                ASSERT_TRUE(sdk.Show(id));
                // Nothing reaches the caller before the dispatcher runs.
                sdk.WaitForWorker();
                // Just "loaded" has arrived. The worker has finished by now, so only the undrained
                // dispatcher holds the rest back.
                size_t before = t.events.size();
                EXPECT_EQ(before, 1u);
                frame();
                bool rewarded = format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
                // Tests the first character of the expected text: NoEvent has an empty string, and
                // the result must then be "loaded" without a trailing comma.
                std::string expected = std::string("loaded") + ((rewarded ? *c.rewarded : *c.plain) ? "," : "") +
                                       (rewarded ? c.rewarded : c.plain);
                EXPECT_EQ(t.joined(), expected) << FormatName(format) << " thread " << static_cast<int>(thread);
                EXPECT_EQ(t.offMain, 0);
                // With NoEvent no close ever comes, so the advert counts as showing until it is
                // destroyed.
                EXPECT_EQ(sdk.IsShowing(id), c.outcome == ShowOutcome::NoEvent);
                // Has to happen before the Trace goes out of scope, because the callbacks point to
                // it and a NoEvent advert is still open here.
                sdk.Destroy(id);
            }
        }
    }
    // The worker runs really did raise their events on another thread.
    EXPECT_GT(dispatcher.PostedFromOtherThreads(), 0u);
}

TEST_F(FakeAdsTest, WorkerThreadEventsWaitForTheDispatcher) {
    sdk.SetEventThread(EventThread::Worker);
    Trace t;
    // A baseline, so the check below measures what this one load adds.
    size_t foreignBefore = dispatcher.PostedFromOtherThreads();
    AdId id = sdk.Load(AdFormat::Rewarded, "unit-reward", t.callbacks());
    // No Pump is needed: with the default script the load has no latency and raises its event
    // straight away.
    sdk.WaitForWorker();
    EXPECT_TRUE(sdk.IsLoaded(id));       // the network knows...
    EXPECT_TRUE(t.events.empty());       // ...but game code has not been told yet
    EXPECT_EQ(dispatcher.Pending(), 1u);
    EXPECT_EQ(dispatcher.PostedFromOtherThreads(), foreignBefore + 1);

    dispatcher.Drain();
    EXPECT_EQ(t.joined(), "loaded");
    ASSERT_TRUE(sdk.Show(id));
    sdk.WaitForWorker();
    EXPECT_EQ(t.events.size(), 1u);
    dispatcher.Drain();
    // The default script rewards and closes with no show time and no payment, so one drain
    // delivers the whole show.
    EXPECT_EQ(t.joined(), "loaded,presented,impression,reward:Reward,closed");
    EXPECT_EQ(t.offMain, 0);
}

TEST_F(FakeAdsTest, NoFillReportsTheLoadErrorAndCannotShow) {
    FakeAdScript script;
    script.fill = false;
    script.loadError = {3, "No fill"};
    sdk.SetScript(AdFormat::Rewarded, script);
    Trace t;
    AdId id = sdk.Load(AdFormat::Rewarded, "unit-reward", t.callbacks());
    frame();
    EXPECT_EQ(t.joined(), "failedToLoad:No fill");
    EXPECT_FALSE(sdk.IsLoaded(id));
    // A refused Show answers with false alone. The frame after it adds no failedToPresent event,
    // so callers must look at the return value.
    EXPECT_FALSE(sdk.Show(id));
    frame();
    EXPECT_EQ(t.events.size(), 1u);

    // A unit's own script wins over its format's.
    sdk.SetUnitScript("unit-filled", FakeAdScript{});
    Trace filled;
    AdId other = sdk.Load(AdFormat::Rewarded, "unit-filled", filled.callbacks());
    frame();
    EXPECT_EQ(filled.joined(), "loaded");
    EXPECT_TRUE(sdk.IsLoaded(other));
}

TEST_F(FakeAdsTest, BannerShowsHidesReportsItsSizeAndPaysOnce) {
    FakeAdScript script;
    script.bannerSize = {1080, 170};
    script.paid = AdValue{"EUR", 1, 42};
    script.adapterClassName = "BannerAdapter";
    script.loadLatency = 1;
    sdk.SetScript(AdFormat::Banner, script);
    Trace t;
    AdId id = sdk.Load(AdFormat::Banner, "unit-banner", t.callbacks());
    // The script already holds 1080 by 170, but the size stays 0 until the load completes at time
    // 1.
    EXPECT_EQ(sdk.GetBannerSize(id).width, 0);  // not loaded yet: size unknown
    now = 1;
    frame();
    ASSERT_TRUE(sdk.IsLoaded(id));
    EXPECT_EQ(sdk.GetBannerSize(id).width, 1080);
    EXPECT_EQ(sdk.GetBannerSize(id).height, 170);
    EXPECT_EQ(sdk.AdapterClassName(id), "BannerAdapter");

    ASSERT_TRUE(sdk.Show(id));
    EXPECT_TRUE(sdk.IsBannerVisible(id));
    sdk.Hide(id);
    EXPECT_FALSE(sdk.IsBannerVisible(id));
    ASSERT_TRUE(sdk.Show(id));  // a banner shows any number of times
    frame();
    // Two shows give one impression and one payment. A banner raises neither "presented" nor
    // "closed", and it stays loaded after being shown.
    EXPECT_EQ(t.joined(), "loaded,impression,paid:EUR:42");
    EXPECT_TRUE(sdk.IsLoaded(id));
}

TEST_F(FakeAdsTest, DestroyDropsEventsAlreadyQueued) {
    Trace t;
    AdId id = sdk.Load(AdFormat::Interstitial, "unit", t.callbacks());
    // Makes sure an event is really waiting, so the empty list at the end comes from Destroy and
    // not from a load that raised nothing.
    EXPECT_EQ(dispatcher.Pending(), 1u);
    sdk.Destroy(id);
    // The queue is still drained after Destroy; the waiting event must find its advert gone and
    // not call back.
    dispatcher.Drain();
    EXPECT_TRUE(t.events.empty());
    EXPECT_FALSE(sdk.Show(id));
}

TEST_F(FakeAdsTest, HeldShowEndsWhenThePersonDecides) {
    FakeAdScript script;
    script.outcome = ShowOutcome::Hold;
    sdk.SetScript(AdFormat::Rewarded, script);
    Trace t;
    AdId id = sdk.Load(AdFormat::Rewarded, "unit", t.callbacks());
    frame();
    sdk.Show(id);
    // Far more time than a show would need: a held advert isn't closed by the clock, only by
    // Finish.
    now = 100;
    frame();
    EXPECT_EQ(t.joined(), "loaded,presented,impression");
    sdk.Click(id);
    // Finish supplies the outcome that Hold left open. CloseOnly ends the show without a reward,
    // although the format is a rewarded one.
    sdk.Finish(id, ShowOutcome::CloseOnly);
    frame();
    EXPECT_EQ(t.joined(), "loaded,presented,impression,clicked,closed");
    sdk.Click(id);  // closed: nothing to tap
    frame();
    EXPECT_EQ(t.events.back(), "closed");
}

TEST_F(FakeAdsTest, InitialisationCompletesThroughTheDispatcher) {
    sdk.SetInitLatency(1.0);
    int done = 0;
    sdk.Initialize([&] { ++done; });
    frame();
    EXPECT_FALSE(sdk.IsInitialized());
    // Only Pump runs here, to separate the two stages: IsInitialized turns true as soon as the
    // latency is over, while the callback waits for Drain. Code that polls the flag can therefore
    // be ahead of code that waits for the callback.
    now = 1.0;
    sdk.Pump();
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(done, 0);
    dispatcher.Drain();
    EXPECT_EQ(done, 1);
    sdk.SetAppVolume(0.5f);
    EXPECT_EQ(sdk.AppVolume(), 0.5f);
}

// The second network, by placement.
class FakeFallbackTest : public ::testing::Test {
protected:
    // Fills in every listener callback used here, with the placement name in the text, so an event
    // for the wrong placement changes the result.
    FakeFallbackTest() {
        net.SetClock([this] { return now; });
        listener.initialized = [this] { note("initialized"); };
        listener.initializationFailed = [this](const std::string& m) { note("initFailed:" + m); };
        listener.loaded = [this](const std::string& p) { note("loaded:" + p); };
        listener.failedToLoad = [this](const std::string& p, const std::string& m) { note("failedToLoad:" + p + ":" + m); };
        listener.showStarted = [this](const std::string& p) { note("start:" + p); };
        listener.showCompleted = [this](const std::string& p, ShowCompletion c) {
            note("complete:" + p + ":" + std::string(CompletionName(c)));
        };
        listener.showFailed = [this](const std::string& p, const std::string& m) { note("failed:" + p + ":" + m); };
        listener.clicked = [this](const std::string& p) { note("click:" + p); };
    }
    void note(std::string s) {
        if (std::this_thread::get_id() != main) ++offMain;
        events.push_back(std::move(s));
    }
    // The same order as for the first network: raise, wait for the worker, then deliver.
    void frame() {
        net.Pump();
        net.WaitForWorker();
        dispatcher.Drain();
    }
    // Empties the list after joining it, so each check sees just what arrived since the previous
    // take. Skipping one would push its events into the next comparison.
    std::string take() {
        std::string out;
        for (const auto& e : events) out += (out.empty() ? "" : ",") + e;
        events.clear();
        return out;
    }

    double now = 0;
    MainThreadDispatcher dispatcher;
    FakeFallbackNetwork net{dispatcher, "SecondNet"};
    FallbackListener listener;
    std::vector<std::string> events;
    std::thread::id main = std::this_thread::get_id();
    int offMain = 0;
};

TEST_F(FakeFallbackTest, PlacementsLoadShowAndCompleteInEachState) {
    struct Case {
        ShowOutcome outcome;
        const char* expected;
    };
    // The outcome decides the completion state: with a reward it is COMPLETED, a plain close is
    // SKIPPED, and an undetermined end is UNKNOWN. A failed show reports only "failed", with no
    // start or completion.
    const Case cases[] = {
        {ShowOutcome::RewardThenClose, "start:rewardedVideo,complete:rewardedVideo:COMPLETED"},
        {ShowOutcome::CloseOnly, "start:rewardedVideo,complete:rewardedVideo:SKIPPED"},
        {ShowOutcome::EndUndetermined, "start:rewardedVideo,complete:rewardedVideo:UNKNOWN"},
        {ShowOutcome::FailToPresent, "failed:rewardedVideo:The placement failed to show"},
        {ShowOutcome::NoEvent, ""},
    };
    for (EventThread thread : {EventThread::Main, EventThread::Worker}) {
        net.SetEventThread(thread);
        // Runs once per thread on the same network, so a repeated initialisation must report
        // again. The second round also begins after a NoEvent show, which must not block the next
        // load.
        net.Initialize("1234567", true, listener);
        frame();
        ASSERT_EQ(take(), "initialized");
        EXPECT_EQ(net.GameId(), "1234567");
        EXPECT_TRUE(net.TestMode());
        for (const auto& c : cases) {
            FakePlacementScript script;
            script.outcome = c.outcome;
            net.SetScript("rewardedVideo", script);
            net.Load("rewardedVideo");
            frame();
            ASSERT_EQ(take(), "loaded:rewardedVideo");
            EXPECT_TRUE(net.IsReady("rewardedVideo"));
            net.Show("rewardedVideo");
            EXPECT_FALSE(net.IsReady("rewardedVideo"));  // a show uses the loaded advert up
            frame();
            EXPECT_EQ(take(), c.expected) << static_cast<int>(c.outcome);
        }
        EXPECT_EQ(offMain, 0);
    }
}

TEST_F(FakeFallbackTest, NotReadyNoFillAndFailedInitialisation) {
    net.Initialize("1234567", false, listener);
    frame();
    // Drops the "initialized" event, so the next comparison starts from an empty list.
    take();
    // This network's Show reports a refusal through the listener, not through a return value as
    // the first one does.
    net.Show("video");  // never loaded
    frame();
    EXPECT_EQ(take(), "failed:video:The placement is not ready");

    FakePlacementScript empty;
    empty.fill = false;
    empty.loadLatency = 3;
    net.SetScript("video", empty);
    net.Load("video");
    // Time is still 0 and the latency is 3, so even the failure has to wait; it arrives once the
    // clock reads 3.
    frame();
    EXPECT_EQ(take(), "");
    now = 3;
    frame();
    EXPECT_EQ(take(), "failedToLoad:video:No fill");

    FakePlacementScript held;
    held.outcome = ShowOutcome::Hold;
    net.SetScript("video", held);
    // The four calls run with no frame between them. Without latency the placement is ready for
    // Show at once, and the single frame delivers the queued events in call order.
    net.Load("video");
    net.Show("video");
    net.Click("video");
    net.Finish("video", ShowOutcome::CloseOnly);
    frame();
    EXPECT_EQ(take(), "loaded:video,start:video,click:video,complete:video:SKIPPED");

    // A separate network on the same dispatcher, with no clock set. It has no latency to wait for,
    // so draining is enough.
    FakeFallbackNetwork broken{dispatcher};
    broken.SetInitResult(false, "bad game id");
    broken.Initialize("x", false, listener);
    dispatcher.Drain();
    EXPECT_EQ(take(), "initFailed:bad game id");
    EXPECT_FALSE(broken.IsInitialized());
    // The listener stays in use after a failed initialisation: a later load is answered with its
    // own error instead of silence.
    broken.Load("video");
    dispatcher.Drain();
    EXPECT_EQ(take(), "failedToLoad:video:The network is not initialised");
}

}  // namespace
