/*
 * Keeps one current state and a list of numbered listeners, and turns state reports into calls to
 * those listeners. Notify drops a repeated report, stores the new state and then makes the calls,
 * so a listener that asks for Current() already sees the new value. Nothing here locks, so all
 * calls belong on one thread.
 */
#include "platform/app_state.hpp"
#include "engine/core/process_state.hpp"

#include <algorithm>

namespace nf::platform {

std::string_view AppStateName(AppState state) {
    switch (state) {
        case AppState::Foreground: return "Foreground";
        case AppState::Background: return "Background";
        case AppState::Quit: return "Quit";
    }
    return "Unknown";
}

AppStateNotifier& AppStateNotifier::Main() {
    static AppStateNotifier instance;
    return instance;
}

int AppStateNotifier::Subscribe(Listener listener) {
    int id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void AppStateNotifier::Unsubscribe(int id) {
    std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

void AppStateNotifier::Notify(AppState state) {
    if (state == AppState::Quit) {
        // Quit has its own flag because current_ can move on: for Quit, Foreground, Quit the last
        // report is still dropped.
        if (quitSent_) return;
        quitSent_ = true;
    } else if (state == current_) {
        return;
    }
    current_ = state;
    // Ids, not a copy of the list: a listener removed by an earlier one is not called.
    std::vector<int> ids;
    // A listener added during this round is not in ids and first hears the next change.
    for (auto& [id, l] : listeners_) ids.push_back(id);
    for (int id : ids) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const auto& p) { return p.first == id; });
        if (it == listeners_.end() || !it->second) continue;
        auto listener = it->second;  // the listener may unsubscribe itself
        listener(state);
    }
}

void AppStateNotifier::ResetForTests() {
    // nextId_ is left alone, so an id kept from before the reset cannot remove a later listener.
    listeners_.clear();
    current_ = AppState::Foreground;
    quitSent_ = false;
}

NF_REGISTER_RESET("platform.app_state", [] { AppStateNotifier::Main().ResetForTests(); });

}  // namespace nf::platform
