#pragma once
// Short messages to the player. So far the toasts are kept in order for whoever shows
// them (and for tests); the toast holder and its animation belong to the app shell.
#include <string>
#include <vector>

#include "engine/core/process_state.hpp"

namespace nf {

class ToastManager {
public:
    static void showToast(const std::string& text) { shown_.push_back(text); }
    static const std::vector<std::string>& shown() { return shown_; }
    static void ResetForTests() { shown_.clear(); }

private:
    static inline std::vector<std::string> shown_;
};

NF_REGISTER_RESET("foundation.toasts_shown", [] { ToastManager::ResetForTests(); });

}  // namespace nf
