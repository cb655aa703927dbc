#pragma once
// The lower folders' calls to the app shell (foundation/shell_port.hpp), answered by the
// shell's own overlays, toasts and image cache.
#include "foundation/shell_port.hpp"

namespace nf::shell {

class ShellBridge final : public IShellPort {
public:
    static ShellBridge& Instance();
    // Registers the bridge as the shell port (at app start; safe to call again).
    static void Register();

    void ShowToast(const std::string& text) override;
    void StartLoading(float seconds) override;
    // Nothing to fade when no overlay is up.
    void EndLoading(float seconds) override;
    void ShowLoadingText(const std::string& text) override;
    void StartSceneLoading() override;
    void EndSceneLoading() override;
    void ShowSceneLoadingText(const std::string& text) override;
    bool IsOverlayShown() override;
    bool IsImageCached(std::string_view name) override;
};

}  // namespace nf::shell
