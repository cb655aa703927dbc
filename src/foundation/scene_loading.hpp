#pragma once
// The scene loading screen as the lower folders call it: its state, forwarded to the app
// shell's overlay when one is registered (ShellPort).
#include <string>

#include "engine/core/process_state.hpp"
#include "foundation/shell_port.hpp"

namespace nf {

class SceneLoading {
public:
    // Shows the loading screen from 0 percent.
    static void StartLoading() {
        shown_ = true;
        progress_ = 0;
        text_.clear();
        if (ShellPort* port = ShellPort::Get()) port->StartSceneLoading();
    }
    // Sets the progress to 100 and starts hiding the screen.
    static void EndLoading() {
        progress_ = 100;
        shown_ = false;
        if (ShellPort* port = ShellPort::Get()) port->EndSceneLoading();
    }
    // Shows the caller's text in place of the percentage.
    static void ShowCustomLoadingText(const std::string& text) {
        text_ = text;
        if (ShellPort* port = ShellPort::Get()) port->ShowSceneLoadingText(text);
    }
    static const std::string& customText() { return text_; }
    static bool isShown() { return shown_; }
    static int progress() { return progress_; }
    static void ResetForTests() {
        shown_ = false;
        progress_ = 0;
        text_.clear();
    }

private:
    static inline std::string text_;
    static inline bool shown_ = false;
    static inline int progress_ = 0;
};

NF_REGISTER_RESET("foundation.scene_loading", [] { SceneLoading::ResetForTests(); });

}  // namespace nf
