#pragma once
// The scene loading screen. So far only its state: the screen itself belongs to the app
// shell's loading screens.
#include <string>
#include <utility>

#include "engine/core/process_state.hpp"

namespace nf {

class SceneLoading {
public:
    // Shows the loading screen from 0 percent.
    static void StartLoading() {
        shown_ = true;
        progress_ = 0;
    }
    // Sets the progress to 100 and starts hiding the screen.
    static void EndLoading() {
        progress_ = 100;
        shown_ = false;
    }
    // The text shown under the progress (a pack download's status).
    static void SetStatus(std::string text) { status_ = std::move(text); }
    static const std::string& status() { return status_; }
    static bool isShown() { return shown_; }
    static int progress() { return progress_; }
    static void ResetForTests() {
        shown_ = false;
        progress_ = 0;
        status_.clear();
    }

private:
    static inline bool shown_ = false;
    static inline int progress_ = 0;
    static inline std::string status_;
};

NF_REGISTER_RESET("foundation.scene_loading", [] { SceneLoading::ResetForTests(); });

}  // namespace nf
