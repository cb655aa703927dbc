#pragma once
// Main-thread dispatcher: a locked queue that any thread may post actions to; the main
// thread runs them once per frame (PreUpdate hook) in the order they were posted.
//
// - Drain() runs the actions queued when it starts; an action posted while draining runs at
//   the next drain, so a self-reposting action cannot stall a frame.
// - An action that throws is logged and the rest still run.
// - Main() is the process-wide instance that platform services deliver through; tests may
//   make their own instances. Main() installs its frame hook when it is created, and it is
//   created while the program starts (before main, on the main thread), so every engine frame
//   drains it, the headless harness's included, with no set-up call.
// - Pumps: a source of events (a fake advert network) may add a pump that the frame hook
//   runs just before it drains, so what the pump raises on the main thread is delivered in
//   the same frame whatever order things were installed in. Drain() alone runs no pump.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace nf::platform {

class MainThreadDispatcher {
public:
    using Action = std::function<void()>;

    MainThreadDispatcher();
    ~MainThreadDispatcher();
    MainThreadDispatcher(const MainThreadDispatcher&) = delete;
    MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

    static MainThreadDispatcher& Main();

    // Any thread.
    void Post(Action action);
    size_t Pending() const;

    // Main thread. Returns how many actions ran.
    size_t Drain();

    // Registers the frame step (pumps, then Drain) with nf::FrameHooks at
    // FramePhase::PreUpdate (once; repeated calls do nothing). The thread that calls it
    // becomes the main thread.
    void InstallFrameHook();
    void RemoveFrameHook();
    bool HasFrameHook() const { return hookId_ != 0; }

    // Main thread. A pump runs at every frame step, in the order added, before the drain.
    int AddPump(Action pump);
    void RemovePump(int id);
    // What the frame hook runs: every pump, then Drain(). Returns how many actions ran.
    size_t RunFrame();

    // The main thread is the one that installed the hook, or else the one that created the
    // dispatcher.
    bool IsMainThread() const;
    std::thread::id MainThreadId() const;

    // How many actions came from threads other than the main one (for tests of the
    // networks that raise events on their own threads).
    size_t PostedFromOtherThreads() const;

private:
    mutable std::mutex mutex_;
    std::deque<Action> queue_;
    std::thread::id mainThread_;
    int hookId_ = 0;
    size_t foreignPosts_ = 0;
    std::vector<std::pair<int, Action>> pumps_;   // main thread only
    int nextPump_ = 1;
};

}  // namespace nf::platform
