/*
 * Plays two scripted advertising networks on top of a small timed event queue. A call such as Load
 * or Show records itself, copies the script it needs under the mutex, schedules closures on the
 * queue and, in nearly every case, pumps at once so that zero-delay events are raised before it
 * returns. A raised closure updates the fake's state and posts the caller's callback to the
 * dispatcher, so state changes can be seen before the matching callback has run. Each fake's mutex
 * is released before the queue is pumped or a callback runs, because raised closures and callbacks
 * may take it again. The main network tracks adverts by id, the second one by placement name.
 */
#include "platform/fake_ads.hpp"

#include <algorithm>
#include <chrono>

#include "engine/core/log.hpp"

namespace nf::ads {

std::string_view FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "BANNER";
        case AdFormat::Interstitial: return "INTERSTITIAL";
        case AdFormat::Rewarded: return "REWARDED_VIDEO";
        case AdFormat::RewardedInterstitial: return "REWARDED_INTERSTITIAL";
        case AdFormat::AppOpen: return "APP_OPEN";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; the
    // switch has no default, so compilers can warn when a new format lacks a case.
    return "UNKNOWN";
}

std::string_view CompletionName(ShowCompletion completion) {
    switch (completion) {
        case ShowCompletion::Skipped: return "SKIPPED";
        case ShowCompletion::Completed: return "COMPLETED";
        case ShowCompletion::Unknown: return "UNKNOWN";
    }
    return "UNKNOWN";
}

namespace detail {

// The default clock counts seconds from the queue's construction, so due times are small numbers
// starting near 0.
FakeEventQueue::FakeEventQueue() {
    auto start = std::chrono::steady_clock::now();
    clock_ = [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
}

// Stops the worker after it has finished the work already handed to it. Items still waiting in
// items_ for their due time are dropped without being raised.
FakeEventQueue::~FakeEventQueue() {
    {
        // The flag is set under the mutex so the worker cannot check its wait condition, miss the
        // change and then sleep through the notify.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    cv_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void FakeEventQueue::SetThread(EventThread thread) {
    std::lock_guard lock(mutex_);
    thread_ = thread;
    // The worker starts at the first switch to Worker and stays until destruction; switching back
    // to Main leaves it idle. The joinable test matters because assigning to a running std::thread
    // terminates the program.
    if (thread == EventThread::Worker && !worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
}

EventThread FakeEventQueue::Thread() const {
    std::lock_guard lock(mutex_);
    return thread_;
}

// Due times are stored as absolute values of the clock in force when they were scheduled, so set a
// test clock before scheduling anything. An empty function leaves the current clock in place.
void FakeEventQueue::SetClock(std::function<double()> clock) {
    std::lock_guard lock(mutex_);
    if (clock) clock_ = std::move(clock);
}

// The clock is copied and then called unlocked, so a clock that itself uses this queue does not
// deadlock on the non-recursive mutex.
double FakeEventQueue::Now() const {
    std::function<double()> clock;
    {
        std::lock_guard lock(mutex_);
        clock = clock_;
    }
    return clock();
}

void FakeEventQueue::Schedule(double delay, std::function<void()> raise) {
    // Now() takes the mutex, so it has to be called before the lock below. A negative delay counts
    // as 0: at time 2.0, a delay of -1 gives due 2.0.
    double due = Now() + std::max(0.0, delay);
    std::lock_guard lock(mutex_);
    items_.push_back({due, seq_++, std::move(raise)});
}

size_t FakeEventQueue::Scheduled() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

// Takes out everything due by now and either raises it on the calling thread or hands it to the
// worker. With the clock at 5 and items due at 3 (seq 4), 6, 3 (seq 2) and 5, the batch runs as 3
// (seq 2), 3 (seq 4), 5, and the item due at 6 stays.
void FakeEventQueue::Pump() {
    double now = Now();
    std::vector<Item> due;
    EventThread thread;
    {
        std::lock_guard lock(mutex_);
        thread = thread_;
        // Items to keep go to the front, so the due ones form a tail that can be moved out and
        // erased. An item due exactly now counts as due, which lets a zero-delay event go out in
        // the same call under a clock that stands still.
        auto split = std::stable_partition(items_.begin(), items_.end(), [now](const Item& i) { return i.due > now; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(items_.end()));
        items_.erase(split, items_.end());
        // The sequence number breaks ties, so events scheduled for the same instant keep their
        // scheduling order; a show with zero duration relies on this to present before it closes.
        std::sort(due.begin(), due.end(),
                  [](const Item& a, const Item& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
        if (thread == EventThread::Worker)
            for (auto& i : due) work_.push_back(std::move(i.raise));
    }
    if (thread == EventThread::Worker) {
        cv_.notify_all();
        return;
    }
    // Runs without the lock so that a raised closure may call Schedule. What it schedules goes
    // into items_ and waits for another Pump, as this batch is already fixed.
    for (auto& i : due) i.raise();
}

// Waits only for work already handed to the worker: items not yet due do not count, and the
// callbacks may still be waiting in the dispatcher when this returns.
void FakeEventQueue::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return work_.empty() && !busy_; });
}

void FakeEventQueue::workerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        cv_.wait(lock, [this] { return stop_ || !work_.empty(); });
        // Stop is obeyed only once work_ is empty, so events handed over before destruction are
        // still raised.
        if (work_.empty() && stop_) return;
        auto raise = std::move(work_.front());
        work_.pop_front();
        // The closure has left work_ but is not finished; without this flag WaitIdle could return
        // while it is still running.
        busy_ = true;
        lock.unlock();
        raise();
        lock.lock();
        busy_ = false;
        if (work_.empty()) idle_.notify_all();
    }
}

}  // namespace detail

// ---------------------------------------------------------------------------------------
// Main network

FakeAdSdk::FakeAdSdk(platform::MainThreadDispatcher& dispatcher, std::string name)
    : dispatcher_(dispatcher), name_(std::move(name)) {
    // The pump captures this, so the object must stay alive and in place until the destructor
    // removes the pump.
    pumpId_ = dispatcher_.AddPump([this] { Pump(); });
}

FakeAdSdk::~FakeAdSdk() {
    // Removed first, so that no later frame step pumps a fake that is being torn down.
    dispatcher_.RemovePump(pumpId_);
    std::lock_guard lock(mutex_);
    // Callbacks already posted share these flags and will skip themselves. The lock is needed
    // because the worker may still be inside deliver; it is joined afterwards, when queue_ is
    // destroyed ahead of the other members.
    for (auto& [id, ad] : ads_) *ad.alive = false;
}

void FakeAdSdk::SetScript(AdFormat format, FakeAdScript script) {
    std::lock_guard lock(mutex_);
    scripts_[format] = std::move(script);
}

void FakeAdSdk::SetUnitScript(const std::string& unitId, FakeAdScript script) {
    std::lock_guard lock(mutex_);
    unitScripts_[unitId] = std::move(script);
}

FakeAdScript FakeAdSdk::Script(AdFormat format) const {
    std::lock_guard lock(mutex_);
    auto it = scripts_.find(format);
    return it == scripts_.end() ? FakeAdScript{} : it->second;
}

void FakeAdSdk::SetInitLatency(double seconds) {
    std::lock_guard lock(mutex_);
    initLatency_ = seconds;
}

void FakeAdSdk::InstallFrameHook() { dispatcher_.InstallFrameHook(); }

// The caller must already hold mutex_; it is not recursive, so locking here would deadlock.
void FakeAdSdk::record(std::string what, AdFormat format, std::string unitId, AdId id) {
    calls_.push_back({std::move(what), format, std::move(unitId), id});
}

std::vector<FakeAdSdk::Call> FakeAdSdk::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

int FakeAdSdk::CountCalls(std::string_view what, AdFormat format) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                          [&](const Call& c) { return c.what == what && c.format == format; }));
}

// Sets initialized_ when the event is raised and only then posts done, so IsInitialized() is true
// by the time done runs. With zero latency on the main thread it is true as soon as this returns.
// Load does not consult the flag.
void FakeAdSdk::Initialize(std::function<void()> done) {
    double latency;
    {
        std::lock_guard lock(mutex_);
        // Calls that belong to no advert are logged under Banner with id 0, so CountCalls needs
        // Banner to find them. Real ids start at 1.
        record("initialize", AdFormat::Banner, "", 0);
        latency = initLatency_;
    }
    queue_.Schedule(latency, [this, done = std::move(done)] {
        {
            std::lock_guard lock(mutex_);
            initialized_ = true;
        }
        if (done) dispatcher_.Post(done);
    });
    Pump();
}

bool FakeAdSdk::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

void FakeAdSdk::SetAppVolume(float volume) {
    std::lock_guard lock(mutex_);
    volume_ = volume;
    record("volume", AdFormat::Banner, std::to_string(volume), 0);
}

float FakeAdSdk::AppVolume() const {
    std::lock_guard lock(mutex_);
    return volume_;
}

// Works in two stages: mutate changes the advert now, on the raising thread and under the lock,
// while call runs later when the dispatcher drains. A null mutate means the event changes no
// state.
void FakeAdSdk::deliver(AdId id, std::function<void(Ad&)> mutate, std::function<void(const AdEvents&)> call) {
    AdEvents events;
    std::shared_ptr<bool> alive;
    {
        std::lock_guard lock(mutex_);
        auto it = ads_.find(id);
        if (it == ads_.end()) return;  // destroyed: the event is dropped
        if (mutate) mutate(it->second);
        // Copying the handlers lets them run without the mutex, so a handler may call Load, Show
        // or Destroy on this same object.
        events = it->second.events;
        alive = it->second.alive;
    }
    dispatcher_.Post([alive, events = std::move(events), call = std::move(call)] {
        // Checked again at drain time, because the advert may be destroyed after its event was
        // posted, for instance by an earlier callback in the same drain. The flag is a plain bool,
        // so Destroy belongs on the thread that drains.
        if (*alive) call(events);
    });
}

// Picks the unit's script first, then the format's, then a default one, and stores a copy with the
// advert. The outcome is raised after loadLatency; with zero latency on the main thread IsLoaded()
// may already be true on return, while the loaded callback still waits for a drain.
AdId FakeAdSdk::Load(AdFormat format, const std::string& unitId, AdEvents events) {
    AdId id;
    FakeAdScript script;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        if (auto u = unitScripts_.find(unitId); u != unitScripts_.end()) {
            script = u->second;
        } else {
            auto it = scripts_.find(format);
            script = it == scripts_.end() ? FakeAdScript{} : it->second;
        }
        ads_[id] = Ad{format, unitId, std::move(events), script};
        record("load", format, unitId, id);
    }
    queue_.Schedule(script.loadLatency, [this, id, script] {
        if (script.fill) {
            deliver(id, [](Ad& ad) { ad.state = State::Loaded; },
                    [](const AdEvents& e) { if (e.loaded) e.loaded(); });
        } else {
            deliver(id, [](Ad& ad) { ad.state = State::Failed; },
                    [err = script.loadError](const AdEvents& e) { if (e.failedToLoad) e.failedToLoad(err); });
        }
    });
    // Called after the lock is released, since a closure raised here locks mutex_ again on this
    // same thread.
    Pump();
    return id;
}

bool FakeAdSdk::IsLoaded(AdId id) const {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(id);
    return it != ads_.end() && it->second.state == State::Loaded;
}

bool FakeAdSdk::IsShowing(AdId id) const {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(id);
    return it != ads_.end() && it->second.state == State::Showing;
}

// Returns false, and logs nothing, for an id that is unknown, still loading, failed, already
// showing or done. True means only that the show was accepted: a scripted failure to present also
// returns true and reports through its event.
bool FakeAdSdk::Show(AdId id) {
    FakeAdScript script;
    AdFormat format;
    bool firstBannerShow = false;
    {
        std::lock_guard lock(mutex_);
        auto it = ads_.find(id);
        if (it == ads_.end() || it->second.state != State::Loaded) return false;
        Ad& ad = it->second;
        format = ad.format;
        script = ad.script;
        record("show", format, ad.unitId, id);
        // A banner stays in Loaded, so it can be hidden and shown again and still reports its
        // size. Other formats leave Loaded here and cannot be shown a second time.
        if (format == AdFormat::Banner) {
            ad.visible = true;
            // Read before the flag is set, so impression and paid are raised for the first show
            // only, however often the banner is hidden and shown.
            firstBannerShow = !ad.bannerPaid;
            ad.bannerPaid = true;
        } else {
            ad.state = State::Showing;
        }
    }
    if (format == AdFormat::Banner) {
        if (firstBannerShow) {
            queue_.Schedule(0, [this, id, paid = script.paid] {
                deliver(id, nullptr, [](const AdEvents& e) { if (e.impression) e.impression(); });
                if (paid) deliver(id, nullptr, [v = *paid](const AdEvents& e) { if (e.paid) e.paid(v); });
            });
            Pump();
        }
        // Banners leave here, so their script's outcome and showDuration have no effect.
        return true;
    }
    switch (script.outcome) {
        case ShowOutcome::NoEvent:
            // The advert stays in Showing until Finish ends it or Destroy removes it.
            return true;
        case ShowOutcome::FailToPresent:
            queue_.Schedule(0, [this, id, err = script.presentError] {
                deliver(id, [](Ad& ad) { ad.state = State::Done; },
                        [err](const AdEvents& e) { if (e.failedToPresent) e.failedToPresent(err); });
            });
            break;
        // Covers RewardThenClose, CloseOnly, EndUndetermined and Hold, which all begin by
        // presenting.
        default:
            queue_.Schedule(0, [this, id, paid = script.paid] {
                deliver(id, nullptr, [](const AdEvents& e) { if (e.presented) e.presented(); });
                deliver(id, nullptr, [](const AdEvents& e) { if (e.impression) e.impression(); });
                if (paid) deliver(id, nullptr, [v = *paid](const AdEvents& e) { if (e.paid) e.paid(v); });
            });
            // The ending is timed from the show: shown at 10 with showDuration 5, the advert
            // presents at 10 and closes at 15. Hold schedules no ending, leaving that to Finish.
            if (script.outcome != ShowOutcome::Hold) scheduleOutcome(id, script.outcome, script.showDuration);
            break;
    }
    Pump();
    return true;
}

// The advert is looked up when the event is raised, not when it is scheduled, so one destroyed in
// the meantime ends without any event.
void FakeAdSdk::scheduleOutcome(AdId id, ShowOutcome outcome, double delay) {
    queue_.Schedule(delay, [this, id, outcome] {
        AdFormat format;
        AdReward reward;
        {
            std::lock_guard lock(mutex_);
            auto it = ads_.find(id);
            if (it == ads_.end()) return;
            format = it->second.format;
            reward = it->second.script.reward;
        }
        bool rewarded = format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
        switch (outcome) {
            case ShowOutcome::RewardThenClose:
                // Other formats skip the reward, so an interstitial scripted as RewardThenClose
                // simply closes. For rewarded formats the reward is posted ahead of closed.
                if (rewarded)
                    deliver(id, nullptr, [reward](const AdEvents& e) { if (e.rewardEarned) e.rewardEarned(reward); });
                [[fallthrough]];
            case ShowOutcome::CloseOnly:
            case ShowOutcome::EndUndetermined:
                deliver(id, [](Ad& ad) { ad.state = State::Done; }, [](const AdEvents& e) { if (e.closed) e.closed(); });
                break;
            // Only Finish leads here, as Show schedules its own failure. The error is therefore
            // this fixed one and not the script's presentError.
            case ShowOutcome::FailToPresent:
                deliver(id, [](Ad& ad) { ad.state = State::Done; }, [err = AdError{1, "The advert failed to present"}](
                                                                        const AdEvents& e) {
                    if (e.failedToPresent) e.failedToPresent(err);
                });
                break;
            case ShowOutcome::NoEvent:
            case ShowOutcome::Hold:
                break;
        }
    });
}

void FakeAdSdk::Finish(AdId id, ShowOutcome outcome) {
    // Only a full-screen advert reaches Showing, so for banners, and for adverts already done,
    // this does nothing.
    if (!IsShowing(id)) return;
    scheduleOutcome(id, outcome, 0);
    Pump();
}

void FakeAdSdk::Click(AdId id) {
    {
        std::lock_guard lock(mutex_);
        auto it = ads_.find(id);
        // A banner on screen is still in Loaded, so its visible flag is tested as well. A tap that
        // is refused is not logged.
        if (it == ads_.end() || !(it->second.state == State::Showing || it->second.visible)) return;
        record("click", it->second.format, it->second.unitId, id);
    }
    queue_.Schedule(0, [this, id] { deliver(id, nullptr, [](const AdEvents& e) { if (e.clicked) e.clicked(); }); });
    Pump();
}

// Changes visibility only: the advert keeps its state and its events, and a hidden banner can be
// shown again.
void FakeAdSdk::Hide(AdId id) {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(id);
    if (it == ads_.end()) return;
    it->second.visible = false;
    record("hide", it->second.format, it->second.unitId, id);
}

bool FakeAdSdk::IsBannerVisible(AdId id) const {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(id);
    return it != ads_.end() && it->second.visible;
}

BannerSize FakeAdSdk::GetBannerSize(AdId id) const {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(id);
    // A banner has a size from the moment it loads, shown or not; in other cases the result is a
    // default-constructed BannerSize.
    if (it == ads_.end() || it->second.format != AdFormat::Banner || it->second.state != State::Loaded) return {};
    return it->second.script.bannerSize;
}

std::string FakeAdSdk::AdapterClassName(AdId id) const {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(id);
    return it == ads_.end() ? std::string() : it->second.script.adapterClassName;
}

// Silences the advert at both stages: posted callbacks see the cleared flag, and closures still in
// the queue no longer find the id. Ids come from a rising counter, so a late closure cannot hit a
// newer advert.
void FakeAdSdk::Destroy(AdId id) {
    std::lock_guard lock(mutex_);
    auto it = ads_.find(id);
    if (it == ads_.end()) return;
    *it->second.alive = false;
    // Must come before the erase, because it reads the format and unit id from the entry.
    record("destroy", it->second.format, it->second.unitId, id);
    ads_.erase(it);
}

// ---------------------------------------------------------------------------------------
// Second network

FakeFallbackNetwork::FakeFallbackNetwork(platform::MainThreadDispatcher& dispatcher, std::string name)
    : dispatcher_(dispatcher), name_(std::move(name)) {
    pumpId_ = dispatcher_.AddPump([this] { Pump(); });
}

FakeFallbackNetwork::~FakeFallbackNetwork() { dispatcher_.RemovePump(pumpId_); }

void FakeFallbackNetwork::InstallFrameHook() { dispatcher_.InstallFrameHook(); }

// Initialize copies these values when it is called, so set them beforehand; later changes affect
// only the next Initialize.
void FakeFallbackNetwork::SetInitResult(bool ok, std::string message, double latency) {
    std::lock_guard lock(mutex_);
    initOk_ = ok;
    initMessage_ = std::move(message);
    initLatency_ = latency;
}

// Load and Show each look the script up afresh, so replacing it between the two changes how the
// show ends. The main network instead keeps the script it loaded with.
void FakeFallbackNetwork::SetScript(const std::string& placementId, FakePlacementScript script) {
    std::lock_guard lock(mutex_);
    scripts_[placementId] = std::move(script);
}

std::vector<std::string> FakeFallbackNetwork::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

bool FakeFallbackNetwork::IsReady(const std::string& placementId) const {
    std::lock_guard lock(mutex_);
    auto it = ready_.find(placementId);
    return it != ready_.end() && it->second;
}

std::string FakeFallbackNetwork::GameId() const {
    std::lock_guard lock(mutex_);
    return gameId_;
}

bool FakeFallbackNetwork::TestMode() const {
    std::lock_guard lock(mutex_);
    return testMode_;
}

// Takes the listener in force when the event is raised, so events after a second Initialize go to
// the new listener. The posted action owns its copy and does not touch this object.
void FakeFallbackNetwork::post(std::function<void(const FallbackListener&)> call) {
    FallbackListener listener;
    {
        std::lock_guard lock(mutex_);
        listener = listener_;
    }
    dispatcher_.Post([listener = std::move(listener), call = std::move(call)] { call(listener); });
}

void FakeFallbackNetwork::Initialize(const std::string& gameId, bool testMode, FallbackListener listener) {
    bool ok;
    std::string message;
    double latency;
    {
        std::lock_guard lock(mutex_);
        gameId_ = gameId;
        testMode_ = testMode;
        listener_ = std::move(listener);
        calls_.push_back("initialize " + gameId + (testMode ? " test" : " live"));
        ok = initOk_;
        message = initMessage_;
        latency = initLatency_;
    }
    queue_.Schedule(latency, [this, ok, message] {
        {
            std::lock_guard lock(mutex_);
            // Updated before the listener is told, so IsInitialized() already agrees when the
            // callback runs. A failed result also clears an earlier success.
            initialized_ = ok;
        }
        if (ok) post([](const FallbackListener& l) { if (l.initialized) l.initialized(); });
        else post([message](const FallbackListener& l) { if (l.initializationFailed) l.initializationFailed(message); });
    });
    Pump();
}

bool FakeFallbackNetwork::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

void FakeFallbackNetwork::Load(const std::string& placementId) {
    FakePlacementScript script;
    bool initialized;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back("load " + placementId);
        auto it = scripts_.find(placementId);
        if (it != scripts_.end()) script = it->second;
        initialized = initialized_;
    }
    // Readiness of the network is judged at the call, not when the load ends. If initialising
    // takes 2 seconds and Load is called at 1 with loadLatency 5, the failure arrives at 6
    // although the network came up at 2.
    if (!initialized) {
        script.fill = false;
        script.loadError = "The network is not initialised";
    }
    queue_.Schedule(script.loadLatency, [this, placementId, script] {
        {
            std::lock_guard lock(mutex_);
            // A failed load also overwrites an earlier ready state, so the placement is then no
            // longer showable.
            ready_[placementId] = script.fill;
        }
        if (script.fill) post([placementId](const FallbackListener& l) { if (l.loaded) l.loaded(placementId); });
        else post([placementId, m = script.loadError](const FallbackListener& l) {
            if (l.failedToLoad) l.failedToLoad(placementId, m);
        });
    });
    Pump();
}

// Uses up the loaded advert whatever the outcome, NoEvent included, so a second Show without
// another successful Load reports showFailed. There is no return value; refusals arrive only
// through the listener.
void FakeFallbackNetwork::Show(const std::string& placementId) {
    FakePlacementScript script;
    bool ready;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back("show " + placementId);
        auto it = scripts_.find(placementId);
        if (it != scripts_.end()) script = it->second;
        // The index operator adds a false entry for a placement that was never loaded, which then
        // takes the not-ready path.
        ready = ready_[placementId];
        ready_[placementId] = false;
    }
    if (!ready) {
        queue_.Schedule(0, [this, placementId] {
            post([placementId](const FallbackListener& l) {
                if (l.showFailed) l.showFailed(placementId, "The placement is not ready");
            });
        });
    } else if (script.outcome == ShowOutcome::FailToPresent) {
        queue_.Schedule(0, [this, placementId, m = script.showError] {
            post([placementId, m](const FallbackListener& l) { if (l.showFailed) l.showFailed(placementId, m); });
        });
    } else if (script.outcome != ShowOutcome::NoEvent) {
        queue_.Schedule(0, [this, placementId] {
            post([placementId](const FallbackListener& l) { if (l.showStarted) l.showStarted(placementId); });
        });
        // Scheduled after the start event, so even with zero showDuration showStarted is posted
        // before the completion.
        if (script.outcome != ShowOutcome::Hold) scheduleOutcome(placementId, script.outcome, script.showDuration);
    }
    Pump();
}

void FakeFallbackNetwork::scheduleOutcome(const std::string& placementId, ShowOutcome outcome, double delay) {
    queue_.Schedule(delay, [this, placementId, outcome] {
        switch (outcome) {
            case ShowOutcome::RewardThenClose:
            case ShowOutcome::CloseOnly:
            case ShowOutcome::EndUndetermined: {
                // The ending becomes a completion value: RewardThenClose gives Completed,
                // CloseOnly gives Skipped and EndUndetermined gives Unknown. This network has no
                // separate reward event here, so Completed is what tells a listener the advert was
                // watched through.
                ShowCompletion c = outcome == ShowOutcome::RewardThenClose ? ShowCompletion::Completed
                                   : outcome == ShowOutcome::CloseOnly     ? ShowCompletion::Skipped
                                                                           : ShowCompletion::Unknown;
                post([placementId, c](const FallbackListener& l) { if (l.showCompleted) l.showCompleted(placementId, c); });
                break;
            }
            // Reached only through Finish, since Show handles a scripted failure itself; the
            // message is this fixed text, not the script's showError.
            case ShowOutcome::FailToPresent:
                post([placementId](const FallbackListener& l) {
                    if (l.showFailed) l.showFailed(placementId, "The placement failed to show");
                });
                break;
            case ShowOutcome::NoEvent:
            case ShowOutcome::Hold:
                break;
        }
    });
}

// No showing state is kept per placement, so each click is logged and raised; the caller decides
// when a tap makes sense.
void FakeFallbackNetwork::Click(const std::string& placementId) {
    {
        std::lock_guard lock(mutex_);
        calls_.push_back("click " + placementId);
    }
    queue_.Schedule(0, [this, placementId] {
        post([placementId](const FallbackListener& l) { if (l.clicked) l.clicked(placementId); });
    });
    Pump();
}

// Meant for a show scripted as Hold: it does not check that one is running, so call it once per
// held show. Passing Hold or NoEvent raises nothing.
void FakeFallbackNetwork::Finish(const std::string& placementId, ShowOutcome outcome) {
    scheduleOutcome(placementId, outcome, 0);
    Pump();
}

}  // namespace nf::ads
