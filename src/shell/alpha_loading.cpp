/*
 * Keeps the loading overlay's visibility, fade time and text as static state, which a reset
 * registered here returns to its defaults.
 */
#include "shell/alpha_loading.hpp"
#include "engine/core/process_state.hpp"

namespace nf {

void AlphaLoading::StartLoading(float seconds) {
    shown_ = true;
    fade_ = seconds;
    text_.clear();
}

void AlphaLoading::EndLoading(float seconds) {
    shown_ = false;
    fade_ = seconds;
}

void AlphaLoading::ShowCustomLoadingText(const std::string& text) { text_ = text; }

NF_REGISTER_RESET("foundation.alpha_loading", [] { AlphaLoading::ResetForTests(); });

}  // namespace nf
