/*
 * Answers the progression code's notices with the shell's toasts and closes its loading overlays
 * on request.
 */
#include "shell/shell_player_notice.hpp"

#include <memory>

#include "progression/player_notice.hpp"
#include "shell/alpha_loading.hpp"
#include "shell/scene_loading.hpp"
#include "shell/toast_manager.hpp"

namespace nf {
namespace {

constexpr float kOverlayFadeSeconds = 0.5f;

class ShellPlayerNotice : public PlayerNotice {
public:
    void ShowToast(const std::string& text) override { ToastManager::showToast(text); }
    // The caller does not say which overlay is up, so both are told to end.
    void CloseLoadingOverlay() override {
        SceneLoading::EndLoading();
        AlphaLoading::EndLoading(kOverlayFadeSeconds);
    }
};

}  // namespace

void RegisterShellPlayerNotice() { PlayerNotice::Set(std::make_unique<ShellPlayerNotice>()); }

}  // namespace nf
