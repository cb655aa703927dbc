#pragma once
// Short messages to the player as the lower folders call it: kept in order (for tests) and
// forwarded to the app shell's toasts when they are registered (ShellPort).
#include <string>
#include <vector>

#include "engine/core/process_state.hpp"
#include "foundation/shell_port.hpp"

namespace nf {

class ToastManager {
public:
    static void showToast(const std::string& text) {
        shown_.push_back(text);
        if (ShellPort* port = ShellPort::Get()) port->ShowToast(text);
    }
    static const std::vector<std::string>& shown() { return shown_; }
    static void ResetForTests() { shown_.clear(); }

private:
    static inline std::vector<std::string> shown_;
};

NF_REGISTER_RESET("foundation.toasts_shown", [] { ToastManager::ResetForTests(); });

}  // namespace nf
