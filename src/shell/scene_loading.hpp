#pragma once
// The scene loading screen. So far only its state: the screen itself belongs to the app
// shell's loading screens.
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
    static bool isShown() { return shown_; }
    static int progress() { return progress_; }
    static void ResetForTests() {
        shown_ = false;
        progress_ = 0;
    }

private:
    static inline bool shown_ = false;
    static inline int progress_ = 0;
};

NF_REGISTER_RESET("foundation.scene_loading", [] { SceneLoading::ResetForTests(); });

}  // namespace nf
