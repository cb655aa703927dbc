#include "platform/dispatcher.hpp"

#include <exception>
#include <string>

#include "engine/core/frame_hooks.hpp"
#include "engine/core/log.hpp"

namespace nf::platform {

MainThreadDispatcher::MainThreadDispatcher() : mainThread_(std::this_thread::get_id()) {}

MainThreadDispatcher::~MainThreadDispatcher() { RemoveFrameHook(); }

MainThreadDispatcher& MainThreadDispatcher::Main() {
    static MainThreadDispatcher instance;
    return instance;
}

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
        due.swap(queue_);
    }
    size_t ran = 0;
    for (auto& action : due) {
        ++ran;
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
        mainThread_ = std::this_thread::get_id();
    }
    if (hookId_) return;
    hookId_ = FrameHooks::Add(FramePhase::PreUpdate, [this] { Drain(); });
}

void MainThreadDispatcher::RemoveFrameHook() {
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
