#pragma once
// Application-state notifier: the backend reports pause (window minimised or focus lost),
// resume and quit; subscribers (preferences save, app-open adverts, audio) hear about them
// on the main thread.
//
// - Pause and resume are reported only when the state changes, so a focus loss followed by
//   a minimise is one pause. Quit is reported once.
// - Subscribers are called in subscription order; one may unsubscribe (itself or another)
//   while being called. Keep the returned id, or hold a ScopedAppStateSubscription.
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace nf::platform {

enum class AppState { Foreground, Background, Quit };

std::string_view AppStateName(AppState state);  // "Foreground", "Background", "Quit"

class AppStateNotifier {
public:
    using Listener = std::function<void(AppState)>;

    static AppStateNotifier& Main();

    int Subscribe(Listener listener);
    void Unsubscribe(int id);

    // Backend side (main thread).
    void NotifyPause() { Notify(AppState::Background); }
    void NotifyResume() { Notify(AppState::Foreground); }
    void NotifyQuit() { Notify(AppState::Quit); }
    void Notify(AppState state);

    AppState Current() const { return current_; }
    void ResetForTests();

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
    AppState current_ = AppState::Foreground;
    bool quitSent_ = false;
};

class ScopedAppStateSubscription {
public:
    ScopedAppStateSubscription() = default;
    ScopedAppStateSubscription(AppStateNotifier& n, AppStateNotifier::Listener l) : n_(&n), id_(n.Subscribe(std::move(l))) {}
    ~ScopedAppStateSubscription() { reset(); }
    ScopedAppStateSubscription(const ScopedAppStateSubscription&) = delete;
    ScopedAppStateSubscription& operator=(const ScopedAppStateSubscription&) = delete;
    void reset() {
        if (n_ && id_) n_->Unsubscribe(id_);
        n_ = nullptr;
        id_ = 0;
    }

private:
    AppStateNotifier* n_ = nullptr;
    int id_ = 0;
};

}  // namespace nf::platform
