// The advert rules as one scenario table, run with the networks raising their events on the
// main thread and on worker threads (the worker rows are the ones the ThreadSanitizer build
// checks). After every row the journal keeps its contract: shown once before the call
// returns, never closed after shown(false), closed once after shown(true), at most one
// rewarded outcome.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/store/prefs.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/game_static.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/player_profile_prefs.hpp"
#include "platform/dispatcher.hpp"
#include "services/ads_rig.hpp"
#include "services/app_open_ads_manager.hpp"
#include "services/banner_ads.hpp"
#include "support/test_dirs.hpp"

namespace nf::test {
namespace {

using ads::AdFormat;
using ads::EventThread;
using ads::ShowOutcome;
using C = GameConstants;

// One row of the table. The rig runs script before it creates the manager, so script is the place
// for what the manager must find at its start: the networks' answers or a stored flag. Then run
// gets the settled rig. A row without a script keeps the networks' default answers.
struct Scenario {
    std::string name;
    std::function<void(AdsRig&)> run;
    AdsRig::Script script = {};
};

// Callbacks the game got on another thread than the test's (the main thread): must stay 0.
std::thread::id g_main;
// Atomic because a callback on the wrong thread would raise it from a worker while the test's
// thread reads it.
std::atomic<int> g_offMain{0};
void NoteThread() {
    if (std::this_thread::get_id() != g_main) ++g_offMain;
}

// Asks for an interstitial and returns what shown() said.
bool Interstitial(AdsRig& r, bool isMain) {
    int shownCalls = 0;
    bool shown = false;
    r.m->ShowAdsAndLoading(isMain, [&](bool s) {
        NoteThread();
        ++shownCalls;
        shown = s;
    }, [] { NoteThread(); });
    // Checked before Settle, so shown() must have run inside the call. The frames after it let the
    // advert close, and a later request in the same row then meets a finished advert.
    EXPECT_EQ(shownCalls, 1);
    r.Settle();
    return shown;
}

// Counts how a rewarded request ended. Text gives success/fail/skip, so "1/0/0" is one reward and
// "0/0/0" means no callback ran.
struct Outcomes {
    int success = 0, fail = 0, skip = 0;
    std::string Text() const {
        return std::to_string(success) + "/" + std::to_string(fail) + "/" + std::to_string(skip);
    }
};

// The callbacks keep a reference to the counts, so the caller's Outcomes has to live until the
// advert has ended. Nothing is settled here, which lets a row look at the state right after the
// call.
void Rewarded(AdsRig& r, Outcomes& o) {
    r.m->ShowRewardedAd([&o] { NoteThread(), ++o.success; }, [&o] { NoteThread(), ++o.fail; },
                        [&o] { NoteThread(), ++o.skip; }, true);
}

// Puts the rig in the scene called "Game". The controller made here is removed by the test loop
// once the row is over.
void OpenPlayScene(AdsRig& r) {
    LevelController::Create();
    SceneManager::RegisterScene("Game", [] { SceneObject::Create("Stage"); });
    r.h.LoadScene("Game");
}

// Builds the whole table before any row runs. The row functions therefore capture by value: the
// loop variables and helpers here are gone when they are called.
std::vector<Scenario> Scenarios() {
    std::vector<Scenario> rows;

    // Interstitial timing from the start: main needs 5 s (the reward gap from 0), others 60 s.
    struct Timing {
        bool isMain;
        double at;
        bool shown;
    };
    // The times sit on both sides of each limit, and the limit itself counts as reached: main is
    // refused at 4.9 and shown at 5, the others are refused at 59 and shown at 60.
    for (Timing t : {Timing{true, 0, false}, Timing{true, 4.9, false}, Timing{true, 5, true}, Timing{true, 59, true},
                     Timing{true, 60, true}, Timing{false, 0, false}, Timing{false, 4.9, false},
                     Timing{false, 5, false}, Timing{false, 59, false}, Timing{false, 60, true}}) {
        rows.push_back({std::string(t.isMain ? "main" : "non-main") + " interstitial at " + std::to_string(t.at),
                        [t](AdsRig& r) {
                            r.At(t.at);
                            EXPECT_EQ(Interstitial(r, t.isMain), t.shown);
                            // The NotMain event belongs to a shown advert, so a refused non-main
                            // request must not send it either.
                            const bool notMain = r.analytics->Count("Ads:ShowAds:NotMain") == 1;
                            EXPECT_EQ(notMain, t.shown && !t.isMain);
                        }});
    }
    rows.push_back({"cooldowns after a shown interstitial", [](AdsRig& r) {
                        r.At(100);
                        ASSERT_TRUE(Interstitial(r, true));
                        // The advert shown at 100 closes within milliseconds, so 104.9 is still
                        // inside the 5 s gap and 105.2 is past it. The refused try at 104.9 must
                        // not restart the gap, or 105.2 would fail as well.
                        r.At(104.9);
                        EXPECT_FALSE(Interstitial(r, true));
                        r.At(105.2);
                        EXPECT_TRUE(Interstitial(r, true));
                        r.At(164);
                        EXPECT_FALSE(Interstitial(r, false));   // 60 s after the last show
                        // The last show was at 105.2, so the 60 s end just after 165.2. The extra
                        // tenth covers the short frames of Settle.
                        r.At(165.3);
                        EXPECT_TRUE(Interstitial(r, false));
                    }});
    rows.push_back({"cooldowns after a reward", [](AdsRig& r) {
                        r.At(200);
                        Outcomes o;
                        Rewarded(r, o);
                        r.Settle();
                        EXPECT_EQ(o.Text(), "1/0/0");
                        // A reward also starts the 5 s gap for main interstitials: 4.5 s after it
                        // is too early, 5.2 s is enough.
                        r.At(204.5);
                        EXPECT_FALSE(Interstitial(r, true));
                        r.At(205.2);
                        EXPECT_TRUE(Interstitial(r, true));
                    }});
    rows.push_back({"NTPGCSADS 3 with two songs started", [](AdsRig& r) {
                        C::NTPGCSADS = 3;
                        PlayerProfilePrefs::SetSongPlayCount(2);
                        // At 100 s both time limits are long past, so the refusals come from the
                        // song count alone. Raising it from 2 to 3 lets the advert through with no
                        // more waiting.
                        r.At(100);
                        EXPECT_FALSE(Interstitial(r, true));
                        EXPECT_FALSE(Interstitial(r, false));
                        PlayerProfilePrefs::SetSongPlayCount(3);
                        EXPECT_TRUE(Interstitial(r, true));
                    }});
    // The script stores the flag before the manager exists, so the manager starts with adverts
    // already removed. Rewarded adverts are not covered by the flag.
    rows.push_back({"remove-ads: no interstitial, no load; rewarded still works",
                    [](AdsRig& r) {
                        EXPECT_TRUE(r.m->isAdsRemoved);
                        // Taken as a baseline after the rig has settled, to show that the refused
                        // request does not start a load.
                        const int loads = r.sdk->CountCalls("load", AdFormat::Interstitial);
                        r.At(100);
                        EXPECT_FALSE(Interstitial(r, true));
                        EXPECT_EQ(r.sdk->CountCalls("load", AdFormat::Interstitial), loads);
                        Outcomes o;
                        Rewarded(r, o);
                        r.Settle();
                        EXPECT_EQ(o.Text(), "1/0/0");
                    },
                    [](ads::FakeAdSdk&, ads::FakeFallbackNetwork&) { GameStatic::setRemoveAdsFlag(1); }});
    rows.push_back({"nothing loaded: failure before return, no overlay, a load starts",
                    [](AdsRig& r) {
                        const int loads = r.sdk->CountCalls("load", AdFormat::Rewarded);
                        Outcomes o;
                        r.shell.overlayShown = false;
                        // Starts as true so that the check below fails if the failure callback did
                        // not run.
                        bool overlayAtFail = true;
                        r.m->ShowRewardedAd([&o] { ++o.success; },
                                            [&] {
                                                ++o.fail;
                                                overlayAtFail = r.shell.overlayShown;
                                            },
                                            [&o] { ++o.skip; }, true);
                        // There is no Settle before this, so the failure must arrive while
                        // ShowRewardedAd is still running. The journal says the same with "fail"
                        // ahead of "return".
                        EXPECT_EQ(o.Text(), "0/1/0");
                        EXPECT_FALSE(overlayAtFail);
                        EXPECT_FALSE(r.shell.overlayShown);
                        EXPECT_EQ(r.LastEvents(), "fail,return");
                        EXPECT_EQ(r.sdk->CountCalls("load", AdFormat::Rewarded), loads + 1);
                        EXPECT_EQ(r.analytics->Count("Ads:FailedShow:RewardedVideo"), 1u);
                        // Moves past the start gap, so the interstitial is refused for having
                        // nothing loaded and not because of time. The FailedShow event confirms
                        // the reason.
                        r.At(100);
                        EXPECT_FALSE(Interstitial(r, true));
                        EXPECT_EQ(r.analytics->Count("Ads:FailedShow:Interstitial"), 1u);
                    },
                    [](ads::FakeAdSdk& sdk, ads::FakeFallbackNetwork& fb) {
                        // All sources have to be shut: three formats on the first network get no
                        // fill and the second network fails to start. One left open could serve
                        // the request.
                        for (auto f : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::RewardedInterstitial})
                            sdk.SetScript(f, NoFill());
                        fb.SetInitResult(false, "offline");
                    }});
    rows.push_back({"reward then close: one success", [](AdsRig& r) {
                        Outcomes o;
                        Rewarded(r, o);
                        r.Settle();
                        EXPECT_EQ(o.Text(), "1/0/0");
                        // Here "return" comes first, the reverse of a failed request: the reward
                        // arrives in later frames, when the call is long over.
                        EXPECT_EQ(r.LastEvents(), "return,success");
                    }});
    // An advert closed before its reward is a skip and not a failure, so the game can tell a
    // player's choice from a missing advert.
    rows.push_back({"close only: one skip",
                    [](AdsRig& r) {
                        Outcomes o;
                        Rewarded(r, o);
                        r.Settle();
                        EXPECT_EQ(o.Text(), "0/0/1");
                    },
                    [](ads::FakeAdSdk& sdk, ads::FakeFallbackNetwork&) {
                        sdk.SetScript(AdFormat::Rewarded, Outcome(ShowOutcome::CloseOnly));
                    }});
    rows.push_back({"second network ends in its third state: failure",
                    [](AdsRig& r) {
                        // Without this check the row could pass for the wrong reason, because
                        // having nothing loaded also ends in 0/1/0.
                        ASSERT_TRUE(r.m->isFallbackRewardReady);
                        Outcomes o;
                        Rewarded(r, o);
                        r.Settle();
                        EXPECT_EQ(o.Text(), "0/1/0");
                    },
                    [](ads::FakeAdSdk& sdk, ads::FakeFallbackNetwork& fb) {
                        // The first network gets no fill for these formats, so the request has to
                        // go to the second one.
                        for (auto f : {AdFormat::Interstitial, AdFormat::Rewarded}) sdk.SetScript(f, NoFill());
                        ads::FakePlacementScript p;
                        p.outcome = ShowOutcome::EndUndetermined;
                        fb.SetScript("rewardedVideo", p);
                    }});
    // When the second network has no rewarded advert, its plain "video" placement is shown in its
    // place. An advert that could not be presented must not pay out, so the result is a failure.
    rows.push_back({"second network's stand-in interstitial fails to show: failure, not a reward",
                    [](AdsRig& r) {
                        ASSERT_TRUE(r.m->isFallbackVideoReady);
                        Outcomes o;
                        Rewarded(r, o);
                        r.Settle();
                        EXPECT_EQ(o.Text(), "0/1/0");
                    },
                    [](ads::FakeAdSdk& sdk, ads::FakeFallbackNetwork& fb) {
                        for (auto f : {AdFormat::Interstitial, AdFormat::Rewarded}) sdk.SetScript(f, NoFill());
                        ads::FakePlacementScript none;
                        none.fill = false;
                        fb.SetScript("rewardedVideo", none);
                        ads::FakePlacementScript failing;
                        failing.outcome = ShowOutcome::FailToPresent;
                        fb.SetScript("video", failing);
                    }});
    rows.push_back({"two overlapping rewarded requests: only the second's callbacks run",
                    [](AdsRig& r) {
                        Outcomes first, second;
                        Rewarded(r, first);
                        r.Settle();
                        // The first advert is held open and no other is loaded, so this request
                        // fails at once. It has also taken the place of the first request's
                        // callbacks.
                        Rewarded(r, second);   // the first advert still shows; nothing else is loaded
                        EXPECT_TRUE(r.h.log.contains("a new rewarded request replaces one still waiting"));
                        // The old advert now pays its reward, but its request has been replaced
                        // and the new one has already ended. The reward must reach neither, so the
                        // counts stay at 0/0/0 and 0/1/0.
                        r.sdk->Finish(r.m->rewardedAd, ShowOutcome::RewardThenClose);
                        r.Settle();
                        EXPECT_EQ(first.Text(), "0/0/0");
                        EXPECT_EQ(second.Text(), "0/1/0");
                    },
                    [](ads::FakeAdSdk& sdk, ads::FakeFallbackNetwork& fb) {
                        sdk.SetScript(AdFormat::Rewarded, Outcome(ShowOutcome::Hold));
                        sdk.SetScript(AdFormat::Interstitial, NoFill());
                        fb.SetInitResult(false, "offline");
                    }});
    // NoEvent adverts show and then report nothing, so only the watchdog can end the wait. It
    // closes an interstitial and fails a rewarded request.
    rows.push_back({"a shown advert that never reports: the watchdog closes or fails it",
                    [](AdsRig& r) {
                        r.At(100);
                        int closed = 0;
                        bool shown = false;
                        r.m->ShowAdsAndLoading(true, [&](bool s) { shown = s; }, [&] { ++closed; });
                        ASSERT_TRUE(shown);
                        // One second before the limit nothing may have closed; one second after it
                        // the close must have come, exactly once.
                        r.At(100 + AdsManager::kShownAdvertWatchdogSeconds - 1);
                        r.Settle();
                        EXPECT_EQ(closed, 0);
                        r.At(100 + AdsManager::kShownAdvertWatchdogSeconds + 1);
                        r.Settle();
                        EXPECT_EQ(closed, 1);
                        // The overlay has to go with the advert, or the game would stay covered.
                        EXPECT_FALSE(r.shell.overlayShown);
                        Outcomes o;
                        Rewarded(r, o);
                        // At takes a time since the start and not a length, so the wait is added
                        // to the current time.
                        r.At(Time::realtimeAsDouble + AdsManager::kShownAdvertWatchdogSeconds + 1);
                        r.Settle();
                        EXPECT_EQ(o.Text(), "0/1/0");
                    },
                    [](ads::FakeAdSdk& sdk, ads::FakeFallbackNetwork& fb) {
                        sdk.SetScript(AdFormat::Interstitial, Outcome(ShowOutcome::NoEvent));
                        sdk.SetScript(AdFormat::Rewarded, Outcome(ShowOutcome::NoEvent));
                        fb.SetInitResult(false, "offline");
                    }});

    // The bottom banner against ISBINGAME x songs started, in the play scene.
    struct BannerCase {
        int inGame, songs;
        bool hiddenAtPlayStart, checkedShowSkipped;
    };
    // The two rules are not opposites. The song start hides the banner only with the setting at 0
    // and few songs, while a checked show is allowed only with the setting at 1 and many songs. In
    // the two mixed cases a banner already showing stays, but a hidden one does not come back
    // through a checked show.
    for (BannerCase b : {BannerCase{0, 5, true, true}, BannerCase{0, 25, false, true}, BannerCase{1, 25, false, false},
                         BannerCase{1, 5, false, true}}) {
        rows.push_back({"banner ISBINGAME " + std::to_string(b.inGame) + ", " + std::to_string(b.songs) + " songs",
                        [b](AdsRig& r) {
                            C::ISBINGAME = b.inGame;
                            PlayerProfilePrefs::SetSongPlayCount(b.songs);
                            OpenPlayScene(r);
                            r.m->showBannerView(false);
                            ASSERT_TRUE(r.sdk->IsBannerVisible(r.m->bannerView));
                            r.m->hideBannerView(false);   // the song starts
                            EXPECT_EQ(!r.sdk->IsBannerVisible(r.m->bannerView), b.hiddenAtPlayStart);
                            // The flag works the other way round for the two calls: true makes a
                            // hide unconditional but puts a show under the rule. This hide gives
                            // the four cases the same starting point, since the one above may have
                            // left the banner on.
                            r.m->hideBannerView(true);
                            // Created here so that it records only what the checked show logs.
                            LogCapture log;
                            r.m->showBannerView(true);
                            EXPECT_EQ(log.contains(AdsManager::kSkipBannerInGameLog), b.checkedShowSkipped);
                            EXPECT_EQ(!r.sdk->IsBannerVisible(r.m->bannerView), b.checkedShowSkipped);
                            r.m->showBannerView(false);   // the pause button: shown anywhere
                            EXPECT_TRUE(r.sdk->IsBannerVisible(r.m->bannerView));
                        }});
    }
    // The ratio is height divided by width, so a width of 0 has none. The banner is shown all the
    // same, and the 0.25 set beforehand must stay.
    rows.push_back({"banner of width 0: shown, the layout ratio kept",
                    [](AdsRig& r) {
                        BannerArea::heightDevideWidth = 0.25f;
                        r.m->showBannerView(false);
                        EXPECT_TRUE(r.sdk->IsBannerVisible(r.m->bannerView));
                        EXPECT_FLOAT_EQ(BannerArea::heightDevideWidth, 0.25f);
                    },
                    [](ads::FakeAdSdk& sdk, ads::FakeFallbackNetwork&) {
                        ads::FakeAdScript s;
                        s.bannerSize = {0, 50};
                        sdk.SetScript(AdFormat::Banner, s);
                    }});
    rows.push_back({"banner shown publishes its ratio, hidden clears it", [](AdsRig& r) {
                        r.m->showBannerView(false);
                        // 168 / 1080 is about 0.156. The ratio goes back to 0 on hiding, so the
                        // layout no longer keeps room for the banner.
                        EXPECT_FLOAT_EQ(BannerArea::heightDevideWidth, 168.0f / 1080.0f);
                        r.m->hideBannerView(true);
                        EXPECT_FLOAT_EQ(BannerArea::heightDevideWidth, 0.0f);
                    }});
    // The first slot with this id switches its content on and hides the bottom banner. A second
    // slot in the same run must do neither.
    rows.push_back({"home full-screen slot binds once per run", [](AdsRig& r) {
                        BannerAds::listBanner = std::vector<BannerData>{
                            {std::string("Android"), std::string("home-fullscreen"), std::string("https://x.example"),
                             {}, {}, std::string("Play"), {}}};
                        auto slot = [](const char* name) {
                            SceneObject* o = SceneObject::Create(name);
                            SceneObject* show = SceneObject::Create("Show", o);
                            // Off from the start, so finding it active later proves that the slot
                            // was bound.
                            show->SetActive(false);
                            auto* b = o->AddComponent<BannerAds>();
                            b->id = "home-fullscreen";
                            b->gShow = Handle<SceneObject>(show);
                            return show;
                        };
                        r.m->showBannerView(false);
                        SceneObject* first = slot("First");
                        r.Settle(2);
                        EXPECT_TRUE(first->activeSelf());
                        EXPECT_FALSE(r.sdk->IsBannerVisible(r.m->bannerView));
                        // Shown again because the first slot hid it; otherwise the last check
                        // could not tell whether the second slot had left it alone.
                        r.m->showBannerView(false);
                        SceneObject* second = slot("Second");
                        r.Settle(2);
                        EXPECT_FALSE(second->activeSelf());
                        EXPECT_TRUE(r.sdk->IsBannerVisible(r.m->bannerView));
                    }});

    // App-open adverts.
    auto loaded = [](AdsRig& r) {
        AppOpenAdsManager* a = AppOpenAdsManager::Instance();
        a->AppOpen_LoadAds(nullptr);
        r.Settle();
        // Makes sure an advert is there, so a later count of 0 comes from a rule and not from a
        // failed load. It is an EXPECT because a gtest ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_NE(a->appOpenAd, 0u);
        return a;
    };
    auto returnToGame = [](AdsRig& r) {
        // A pause followed by a resume stands for the player coming back to the game. The result
        // is the total of app-open shows so far in the row, not just those caused by this return.
        platform::AppStateNotifier::Main().NotifyPause();
        platform::AppStateNotifier::Main().NotifyResume();
        r.Settle();
        return r.sdk->CountCalls("show", AdFormat::AppOpen);
    };
    rows.push_back({"app-open 6 s after a close: none; 12 s after: shown", [=](AdsRig& r) {
                        r.At(100);
                        ASSERT_TRUE(Interstitial(r, true));
                        loaded(r);
                        // The interstitial closed at about 100, so this return is 6 s later and
                        // the next is 12 s later. The refused return must leave the loaded advert
                        // in place for the second.
                        r.At(106);
                        EXPECT_EQ(returnToGame(r), 0);
                        r.At(112);
                        EXPECT_EQ(returnToGame(r), 1);
                    }});
    rows.push_back({"app-open within 10 s of the start: none", [=](AdsRig& r) {
                        loaded(r);
                        r.At(9);
                        EXPECT_EQ(returnToGame(r), 0);
                    }});
    rows.push_back({"app-open per-run cap: one, though a new one loads", [=](AdsRig& r) {
                        AppOpenAdsManager* a = loaded(r);
                        a->AppOpen_ShowAdIfAvailable(false);
                        r.Settle();
                        EXPECT_EQ(r.sdk->CountCalls("show", AdFormat::AppOpen), 1);
                        // The second load is the replacement fetched after the first show, so an
                        // advert is ready. At 300 s the time limits are past too, which leaves the
                        // cap as the reason that the total stays at 1.
                        EXPECT_EQ(r.sdk->CountCalls("load", AdFormat::AppOpen), 2);
                        EXPECT_NE(a->appOpenAd, 0u);
                        r.At(300);
                        EXPECT_EQ(returnToGame(r), 1);
                    }});
    rows.push_back({"app-open never over \"Game\", but over the note-up scene", [=](AdsRig& r) {
                        AppOpenAdsManager* a = loaded(r);
                        SceneManager::RegisterScene("Game", [] {});
                        SceneManager::RegisterScene("GameNoteUp", [] {});
                        r.h.LoadScene("Game");
                        a = AppOpenAdsManager::Instance();
                        a->AppOpen_ShowAdIfAvailable(false);
                        EXPECT_EQ(r.sdk->CountCalls("show", AdFormat::AppOpen), 0);
                        // "GameNoteUp" begins with "Game", so the scene name has to be compared as
                        // a whole. A prefix test would block the advert here too.
                        r.h.LoadScene("GameNoteUp");
                        a->AppOpen_ShowAdIfAvailable(false);
                        EXPECT_EQ(r.sdk->CountCalls("show", AdFormat::AppOpen), 1);
                    }});
    rows.push_back({"app-open loaded 5 hours ago: neither shown nor replaced", [=](AdsRig& r) {
                        AppOpenAdsManager* a = loaded(r);
                        // Only the wall clock moves, so the advert's age is measured by that clock
                        // and not by the real time used for the cooldowns. The old advert is not
                        // shown, and the load count staying at 1 shows that no new one is fetched.
                        r.h.AdvanceWallClock(std::chrono::hours(5));
                        a->AppOpen_ShowAdIfAvailable(false);
                        r.Settle();
                        EXPECT_EQ(r.sdk->CountCalls("show", AdFormat::AppOpen), 0);
                        EXPECT_EQ(r.sdk->CountCalls("load", AdFormat::AppOpen), 1);
                    }});
    rows.push_back({"app-open from the home screen right after an interstitial", [=](AdsRig& r) {
                        r.At(100);
                        ASSERT_TRUE(Interstitial(r, true));
                        AppOpenAdsManager* a = loaded(r);
                        // A direct call is not held back by the gap after an interstitial. That
                        // gap applies to the way back from a pause, which is refused 6 s after a
                        // close in the row further up.
                        a->AppOpen_ShowAdIfAvailable(false);
                        EXPECT_EQ(r.sdk->CountCalls("show", AdFormat::AppOpen), 1);
                    }});
    return rows;
}

// Opens a fresh prefs store for each of the two event threads. All the rows of one run share that
// store, so the test loop clears it between them.
class AdsScenarios : public ::testing::TestWithParam<EventThread> {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = FreshProcessTmpDir(std::string("AdsScenarios_") + (GetParam() == EventThread::Main ? "main" : "worker"));
        (void)info;
        ASSERT_TRUE(PlayerPrefs::Open(dir_ / "prefs.sqlite"));
    }
    void TearDown() override {
        // Closed before the folder is removed, since the prefs file lies inside it. The error code
        // keeps a failed removal from throwing.
        PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path dir_;
};

TEST_P(AdsScenarios, EveryRowKeepsItsRuleAndTheJournalContract) {
    g_main = std::this_thread::get_id();
    for (const Scenario& s : Scenarios()) {
        SCOPED_TRACE(s.name);
        // Has to come before the rig: its script may store flags, and the manager starts from what
        // is stored. Clearing later would wipe the row's own setup.
        PlayerPrefs::DeleteAll();
        g_offMain = 0;
        // The dispatcher keeps one running total, so the row is judged by the difference. It is
        // taken before the rig because loading starts in the rig's constructor.
        const size_t foreignBefore = platform::MainThreadDispatcher::Main().PostedFromOtherThreads();
        AdsRig rig(GetParam(), s.script);
        // A failed ASSERT inside a row leaves only that row's function. The checks below and the
        // remaining rows still run.
        s.run(rig);
        // Lets late events arrive before the journal is read, so that a close coming after
        // shown(false), or a second close, is caught.
        rig.Settle();
        EXPECT_EQ(rig.Breach(), "");
        EXPECT_EQ(g_offMain, 0);
        // On the worker rows the networks raised their events off the main thread, and they
        // reached the game through the dispatcher only.
        const size_t foreign = platform::MainThreadDispatcher::Main().PostedFromOtherThreads() - foreignBefore;
        // The check works both ways: worker rows must have posted something from another thread,
        // and main-thread rows nothing at all. Otherwise a worker run could pass without using a
        // worker.
        EXPECT_EQ(foreign > 0, GetParam() == EventThread::Worker);
        LevelController::Destroy();
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, AdsScenarios, ::testing::Values(EventThread::Main, EventThread::Worker),
                         [](const auto& p) { return p.param == EventThread::Main ? "MainThread" : "WorkerThread"; });

}  // namespace
}  // namespace nf::test
