/*
 * Keeps the loading overlay's state and forwards each change to the shell port when one exists, so
 * the state is also kept without a port.
 */
#include "foundation/alpha_loading.hpp"
#include "engine/core/process_state.hpp"

#include "foundation/shell_port.hpp"

namespace nf {

void AlphaLoading::StartLoading(float seconds) {
    shown_ = true;
    fade_ = seconds;
    // A text from an earlier loading must not carry over into this one.
    text_.clear();
    if (ShellPort* port = ShellPort::Get()) port->StartAlphaLoading(seconds);
}

void AlphaLoading::EndLoading(float seconds) {
    shown_ = false;
    fade_ = seconds;
    if (ShellPort* port = ShellPort::Get()) port->EndAlphaLoading(seconds);
}

void AlphaLoading::ShowCustomLoadingText(const std::string& text) {
    text_ = text;
    if (ShellPort* port = ShellPort::Get()) port->ShowAlphaLoadingText(text);
}

NF_REGISTER_RESET("foundation.alpha_loading", [] { AlphaLoading::ResetForTests(); });

}  // namespace nf
