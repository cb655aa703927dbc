#pragma once
// What the lower folders' calls to the loading overlays and toasts reach when the app shell
// is present: the shell registers its overlays and toast manager here, and the static calls
// of SceneLoading, AlphaLoading and ToastManager in this folder forward to them (they keep
// their own record too, for tests that run without the shell).
#include <memory>
#include <string>

namespace nf {

class ShellPort {
public:
    virtual ~ShellPort() = default;
    virtual void StartSceneLoading() = 0;
    virtual void EndSceneLoading() = 0;
    virtual void ShowSceneLoadingText(const std::string& text) = 0;
    virtual void StartAlphaLoading(float seconds) = 0;
    virtual void EndAlphaLoading(float seconds) = 0;
    virtual void ShowAlphaLoadingText(const std::string& text) = 0;
    virtual void ShowToast(const std::string& text) = 0;

    // Null when no shell registered one.
    static ShellPort* Get();
    static void Set(std::shared_ptr<ShellPort> port);
};

}  // namespace nf
