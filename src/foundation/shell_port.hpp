#pragma once
// What the lower folders ask of the app shell: a toast, a one-button popup, the loading
// overlay, the scene loading screen and its text, and the image cache. The shell's overlays,
// popups and toasts answer it (registered at app start); with nothing registered, each call
// logs and does nothing (the image cache answers false).
#include <functional>
#include <string>
#include <string_view>

namespace nf {

class IShellPort {
public:
    virtual ~IShellPort() = default;

    virtual void ShowToast(const std::string& text) = 0;
    // The generic popup with one button, whose press runs onButton (once). False when the
    // shell has no popup to show; the caller then goes on without one.
    virtual bool ShowPopup(const std::string& title, const std::string& text, const std::string& button,
                           std::function<void()> onButton) {
        (void)title, (void)text, (void)button, (void)onButton;
        return false;
    }
    // The fading loading overlay: shown (text cleared) and hidden over the seconds.
    virtual void StartLoading(float seconds) = 0;
    virtual void EndLoading(float seconds) = 0;
    virtual void ShowLoadingText(const std::string& text) = 0;
    // The scene loading screen: from 0 percent, and to 100 percent and hidden.
    virtual void StartSceneLoading() = 0;
    virtual void EndSceneLoading() = 0;
    // The caller's text on the scene loading screen in place of its percentage.
    virtual void ShowSceneLoadingText(const std::string& text) = 0;
    // True when the image cache holds `name` in the persistent data folder.
    virtual bool IsImageCached(std::string_view name) = 0;
    // True while the loading overlay or the scene loading screen covers the screen.
    virtual bool IsOverlayShown() { return false; }
};

// The registered port; every call forwards to it. The app's shell registers once with the
// rest of the game's registration and stays across process-state resets (like the component
// registry); Set puts a port in its place until the next reset (tests, tools).
class ShellPort {
public:
    static IShellPort* Get() { return Slot() ? Slot() : AppShell(); }
    static void Set(IShellPort* port) { Slot() = port; }
    static void SetAppShell(IShellPort* port) { AppShell() = port; }

    static void ShowToast(const std::string& text);
    static bool ShowPopup(const std::string& title, const std::string& text, const std::string& button,
                          std::function<void()> onButton);
    static void StartLoading(float seconds);
    static void EndLoading(float seconds);
    static void ShowLoadingText(const std::string& text);
    static void StartSceneLoading();
    static void EndSceneLoading();
    static void ShowSceneLoadingText(const std::string& text);
    static bool IsImageCached(std::string_view name);
    static bool IsOverlayShown();

private:
    static IShellPort*& Slot();
    static IShellPort*& AppShell();
};

}  // namespace nf
