#pragma once
// Scriptable stand-ins for both advertising networks, for tests and for desktop builds.
//
// A script per format (main network) or per placement (second network) decides fill, load
// latency and what a show does:
//   RewardThenClose  presented, impression, paid (if scripted), reward (rewarded formats), closed
//   CloseOnly        presented, impression, paid, closed
//   FailToPresent    failedToPresent (second network: showFailed)
//   NoEvent          nothing at all: the advert never reports back
//   EndUndetermined  second network: showCompleted(Unknown); main network: like CloseOnly
//   Hold             presented etc., then waits for Finish(id, outcome): a person watching
//                    a placeholder advert decides (skip, watch to the end, close)
// The closing events come showDuration seconds after the show.
//
// Time is the fake's clock (steady time unless SetClock gives another); Pump() raises what is
// due, and the dispatcher's frame hook pumps every fake made on it before each drain. Events are raised on the main thread (inside Pump, Load or Show) or on a worker thread
// of the fake (SetEventThread). Either way they reach callers only through the dispatcher.
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/ads.hpp"
#include "platform/dispatcher.hpp"

namespace nf::ads {

enum class ShowOutcome { RewardThenClose, CloseOnly, FailToPresent, NoEvent, EndUndetermined, Hold };
enum class EventThread { Main, Worker };

namespace detail {
// Time-ordered raw events, raised on the main thread or on one worker thread, in order.
class FakeEventQueue {
public:
    FakeEventQueue();
    ~FakeEventQueue();
    void SetThread(EventThread thread);
    EventThread Thread() const;
    void SetClock(std::function<double()> clock);
    double Now() const;
    void Schedule(double delay, std::function<void()> raise);
    void Pump();
    void WaitIdle();
    size_t Scheduled() const;

private:
    void workerLoop();
    struct Item {
        double due;
        uint64_t seq;
        std::function<void()> raise;
    };
    mutable std::mutex mutex_;
    std::vector<Item> items_;
    uint64_t seq_ = 0;
    EventThread thread_ = EventThread::Main;
    std::function<double()> clock_;
    std::deque<std::function<void()>> work_;
    bool busy_ = false;
    bool stop_ = false;
    std::condition_variable cv_;
    std::condition_variable idle_;
    std::thread worker_;
};
}  // namespace detail

struct FakeAdScript {
    bool fill = true;
    double loadLatency = 0;
    AdError loadError{3, "No fill"};
    ShowOutcome outcome = ShowOutcome::RewardThenClose;
    double showDuration = 0;
    AdError presentError{1, "The advert failed to present"};
    std::optional<AdValue> paid;   // raised after the advert is presented (banner: first show)
    AdReward reward{"Reward", 1};
    BannerSize bannerSize{1080, 168};
    std::string adapterClassName = "FakeMediationAdapter";
};

class FakeAdSdk final : public AdSdk {
public:
    explicit FakeAdSdk(platform::MainThreadDispatcher& dispatcher = platform::MainThreadDispatcher::Main(),
                       std::string name = "FakeAdNetwork");
    ~FakeAdSdk() override;

    // Scripting (the script in force at Load time is the one that advert keeps).
    void SetScript(AdFormat format, FakeAdScript script);
    // A script for one unit id, ahead of its format's script.
    void SetUnitScript(const std::string& unitId, FakeAdScript script);
    FakeAdScript Script(AdFormat format) const;
    void SetInitLatency(double seconds);
    void SetEventThread(EventThread thread) { queue_.SetThread(thread); }
    void SetClock(std::function<double()> clock) { queue_.SetClock(std::move(clock)); }
    void Pump() { queue_.Pump(); }
    void WaitForWorker() { queue_.WaitIdle(); }
    // The fake adds Pump to its dispatcher's pumps when it is made, so wherever that
    // dispatcher's frame hook runs (always for Main()), each frame pumps the fake and then
    // drains, and what Pump raises on the main thread arrives in the same frame. Worker-thread
    // events arrive at the first drain after the worker posted them. InstallFrameHook makes
    // sure the dispatcher's hook is in (for a dispatcher of one's own).
    void InstallFrameHook();
    // Ends a held show as `outcome` would have.
    void Finish(AdId id, ShowOutcome outcome);
    // The player taps a showing advert (or a visible banner).
    void Click(AdId id);

    // Records.
    struct Call {
        std::string what;   // "initialize", "load", "show", "hide", "click", "destroy", "volume"
        AdFormat format;
        std::string unitId;
        AdId id;
    };
    std::vector<Call> Calls() const;
    int CountCalls(std::string_view what, AdFormat format) const;
    bool IsBannerVisible(AdId id) const;
    bool IsShowing(AdId id) const;
    float AppVolume() const;

    // AdSdk
    std::string NetworkName() const override { return name_; }
    std::string VersionText() const override { return "fake-ads-1.0"; }
    void Initialize(std::function<void()> done) override;
    bool IsInitialized() const override;
    void SetAppVolume(float volume) override;
    AdId Load(AdFormat format, const std::string& unitId, AdEvents events) override;
    bool IsLoaded(AdId id) const override;
    bool Show(AdId id) override;
    void Hide(AdId id) override;
    BannerSize GetBannerSize(AdId id) const override;
    std::string AdapterClassName(AdId id) const override;
    void Destroy(AdId id) override;

private:
    enum class State { Loading, Loaded, Failed, Showing, Done };
    struct Ad {
        AdFormat format;
        std::string unitId;
        AdEvents events;
        FakeAdScript script;
        State state = State::Loading;
        bool visible = false;
        bool bannerPaid = false;
        std::shared_ptr<bool> alive = std::make_shared<bool>(true);  // read on the main thread only
    };
    void scheduleOutcome(AdId id, ShowOutcome outcome, double delay);
    // Posts `call` to the main thread, guarded by the advert's liveness.
    void deliver(AdId id, std::function<void(Ad&)> mutate, std::function<void(const AdEvents&)> call);
    void record(std::string what, AdFormat format, std::string unitId, AdId id);

    platform::MainThreadDispatcher& dispatcher_;
    std::string name_;
    mutable std::mutex mutex_;
    std::map<AdFormat, FakeAdScript> scripts_;
    std::map<std::string, FakeAdScript> unitScripts_;
    std::map<AdId, Ad> ads_;
    std::vector<Call> calls_;
    AdId nextId_ = 1;
    bool initialized_ = false;
    double initLatency_ = 0;
    float volume_ = 1.0f;
    int pumpId_ = 0;
    detail::FakeEventQueue queue_;  // last: stopped first, while the rest still lives
};

struct FakePlacementScript {
    bool fill = true;
    double loadLatency = 0;
    std::string loadError = "No fill";
    ShowOutcome outcome = ShowOutcome::RewardThenClose;   // RewardThenClose = Completed, CloseOnly = Skipped
    double showDuration = 0;
    std::string showError = "The placement failed to show";
};

class FakeFallbackNetwork final : public FallbackAdNetwork {
public:
    explicit FakeFallbackNetwork(platform::MainThreadDispatcher& dispatcher = platform::MainThreadDispatcher::Main(),
                                 std::string name = "FakeFallbackNetwork");
    ~FakeFallbackNetwork() override;

    void SetInitResult(bool ok, std::string message = {}, double latency = 0);
    void SetScript(const std::string& placementId, FakePlacementScript script);
    void SetEventThread(EventThread thread) { queue_.SetThread(thread); }
    void SetClock(std::function<double()> clock) { queue_.SetClock(std::move(clock)); }
    void Pump() { queue_.Pump(); }
    void WaitForWorker() { queue_.WaitIdle(); }
    void InstallFrameHook();   // as FakeAdSdk::InstallFrameHook
    void Finish(const std::string& placementId, ShowOutcome outcome);
    void Click(const std::string& placementId);

    std::vector<std::string> Calls() const;   // "initialize <gameId> test|live", "load <p>", "show <p>", "click <p>"
    bool IsReady(const std::string& placementId) const;
    std::string GameId() const;
    bool TestMode() const;

    std::string NetworkName() const override { return name_; }
    void Initialize(const std::string& gameId, bool testMode, FallbackListener listener) override;
    bool IsInitialized() const override;
    void Load(const std::string& placementId) override;
    void Show(const std::string& placementId) override;

private:
    void post(std::function<void(const FallbackListener&)> call);
    void scheduleOutcome(const std::string& placementId, ShowOutcome outcome, double delay);

    platform::MainThreadDispatcher& dispatcher_;
    std::string name_;
    mutable std::mutex mutex_;
    FallbackListener listener_;
    std::map<std::string, FakePlacementScript> scripts_;
    std::map<std::string, bool> ready_;
    std::vector<std::string> calls_;
    bool initOk_ = true;
    std::string initMessage_;
    double initLatency_ = 0;
    bool initialized_ = false;
    std::string gameId_;
    bool testMode_ = false;
    int pumpId_ = 0;
    detail::FakeEventQueue queue_;
};

}  // namespace nf::ads
