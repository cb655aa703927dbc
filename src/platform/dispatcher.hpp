#pragma once
// Main-thread dispatcher: a locked queue that any thread may post actions to; the main
// thread runs them once per frame (PreUpdate hook) in the order they were posted.
//
// - Drain() runs the actions queued when it starts; an action posted while draining runs at
//   the next drain, so a self-reposting action cannot stall a frame.
// - An action that throws is logged and the rest still run.
// - Main() is the process-wide instance that platform services deliver through; tests may
//   make their own instances.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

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

    // Registers Drain with nf::FrameHooks at FramePhase::PreUpdate (once; repeated calls do
    // nothing). The thread that calls it becomes the main thread.
    void InstallFrameHook();
    void RemoveFrameHook();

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
};

}  // namespace nf::platform
