/*
 * Carries work from any thread to the main thread through a locked queue that is emptied once per
 * frame. The frame hook calls RunFrame in the PreUpdate phase, which runs the registered pumps and
 * then the posted actions. The mutex guards the queue, the post counter and the main thread id;
 * the pump list is unguarded, so pumps should be added and removed on the main thread.
 */
#include "platform/dispatcher.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/frame_hooks.hpp"
#include "engine/core/log.hpp"

namespace nf::platform {

MainThreadDispatcher::MainThreadDispatcher() : mainThread_(std::this_thread::get_id()) {}

MainThreadDispatcher::~MainThreadDispatcher() { RemoveFrameHook(); }

MainThreadDispatcher& MainThreadDispatcher::Main() {
    // Never destroyed: its frame hook lives in FrameHooks' own static list, which may go away
    // first at exit.
    static MainThreadDispatcher* instance = [] {
        auto* d = new MainThreadDispatcher();
        d->InstallFrameHook();
        return d;
    }();
    return *instance;
}

namespace {
// Created while the program starts, so the main thread is the one that runs main() and the
// hook is in before any engine steps a frame.
[[maybe_unused]] const bool g_mainCreated = (MainThreadDispatcher::Main(), true);
}  // namespace

// An empty action is dropped here, so Drain can call each entry without a test.
void MainThreadDispatcher::Post(Action action) {
    if (!action) return;
    std::lock_guard lock(mutex_);
    if (std::this_thread::get_id() != mainThread_) ++foreignPosts_;
    queue_.push_back(std::move(action));
}

size_t MainThreadDispatcher::PostedFromOtherThreads() const {
    std::lock_guard lock(mutex_);
    return foreignPosts_;
}

size_t MainThreadDispatcher::Pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

size_t MainThreadDispatcher::Drain() {
    std::deque<Action> due;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole queue and running it unlocked lets an action call Post without
        // deadlock. If A posts B, this Drain returns 1 and B waits for the next one.
        due.swap(queue_);
    }
    size_t ran = 0;
    for (auto& action : due) {
        ++ran;
        // Catching per action keeps one failure from losing the rest of the batch, already removed
        // from queue_. A failed action still counts in the result.
        try {
            action();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("dispatcher: posted action failed: ") + e.what());
        } catch (...) {
            Debug::LogError("dispatcher: posted action failed");
        }
    }
    return ran;
}

void MainThreadDispatcher::InstallFrameHook() {
    {
        std::lock_guard lock(mutex_);
        // The calling thread becomes the main thread even if the hook is already in place.
        mainThread_ = std::this_thread::get_id();
    }
    if (hookId_) return;
    // The hook captures this, so it must be removed before the object dies; the destructor does
    // that.
    hookId_ = FrameHooks::Add(FramePhase::PreUpdate, [this] { RunFrame(); });
}

int MainThreadDispatcher::AddPump(Action pump) {
    if (!pump) return 0;
    int id = nextPump_++;
    pumps_.emplace_back(id, std::move(pump));
    return id;
}

void MainThreadDispatcher::RemovePump(int id) {
    std::erase_if(pumps_, [id](const auto& p) { return p.first == id; });
}

size_t MainThreadDispatcher::RunFrame() {
    // By id, so a pump may remove itself or another while running.
    std::vector<int> ids;
    // A pump added during this pass is not in ids and first runs in the next frame.
    for (auto& [id, p] : pumps_) ids.push_back(id);
    for (int id : ids) {
        auto it = std::find_if(pumps_.begin(), pumps_.end(), [id](const auto& p) { return p.first == id; });
        if (it == pumps_.end()) continue;
        // The copy keeps the callable alive if the pump erases its own entry while running.
        Action pump = it->second;
        try {
            pump();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("dispatcher: a pump failed: ") + e.what());
        } catch (...) {
            Debug::LogError("dispatcher: a pump failed");
        }
    }
    // Draining last means actions posted by the pumps run in this same frame.
    return Drain();
}

void MainThreadDispatcher::RemoveFrameHook() {
    // A zero hookId_ means no hook, so repeated removal does nothing and InstallFrameHook can add
    // one again.
    if (!hookId_) return;
    FrameHooks::Remove(hookId_);
    hookId_ = 0;
}

bool MainThreadDispatcher::IsMainThread() const { return std::this_thread::get_id() == MainThreadId(); }

std::thread::id MainThreadDispatcher::MainThreadId() const {
    std::lock_guard lock(mutex_);
    return mainThread_;
}

}  // namespace nf::platform
