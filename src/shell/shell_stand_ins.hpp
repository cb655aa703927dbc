#pragma once
// The shell's side of the port the lower folders call: toasts, the loading overlay, the scene
// loading screen and the image cache, answered by the shell's stand-ins.
#include "foundation/shell_port.hpp"

namespace nf {

class ShellStandIns : public IShellPort {
public:
    static ShellStandIns& Instance();
    // Registers the stand-ins as the shell port (at app start; safe to call again).
    static void Register();

    void ShowToast(const std::string& text) override;
    void StartLoading(float seconds) override;
    void EndLoading(float seconds) override;
    void ShowLoadingText(const std::string& text) override;
    void StartSceneLoading() override;
    void EndSceneLoading() override;
    bool IsOverlayShown() override;
    bool IsImageCached(std::string_view name) override;
};

}  // namespace nf
