#pragma once
// A shell port for tests below the shell: keeps what the lower folders asked of the shell
// (toasts and popups in order, the overlay's state, the scene loading screen's state and text) and answers the
// image-cache question from the persistent data folder. Registered while it lives.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/store/files.hpp"
#include "foundation/shell_port.hpp"

namespace nf::test {

struct RecordingShellPort : IShellPort {
    struct Popup {
        std::string title, text, button;
        std::function<void()> onButton;
    };
    std::vector<std::string> toasts;
    std::vector<Popup> popups;
    bool hasPopups = true;  // false: answers as a shell without popups
    bool overlayShown = false;
    float lastFadeSeconds = 0.0f;
    std::string overlayText;
    bool sceneLoadingShown = false;
    int sceneLoadingProgress = 0;
    std::string sceneLoadingText;

    RecordingShellPort() { ShellPort::Set(this); }
    ~RecordingShellPort() override {
        if (ShellPort::Get() == this) ShellPort::Set(nullptr);
    }
    RecordingShellPort(const RecordingShellPort&) = delete;
    RecordingShellPort& operator=(const RecordingShellPort&) = delete;

    void ShowToast(const std::string& text) override { toasts.push_back(text); }
    bool ShowPopup(const std::string& title, const std::string& text, const std::string& button,
                   std::function<void()> onButton) override {
        if (!hasPopups) return false;
        popups.push_back({title, text, button, std::move(onButton)});
        return true;
    }
    void StartLoading(float seconds) override {
        overlayShown = true;
        lastFadeSeconds = seconds;
        overlayText.clear();
    }
    void EndLoading(float seconds) override {
        overlayShown = false;
        lastFadeSeconds = seconds;
    }
    void ShowLoadingText(const std::string& text) override { overlayText = text; }
    void StartSceneLoading() override {
        sceneLoadingShown = true;
        sceneLoadingProgress = 0;
        sceneLoadingText.clear();
    }
    void EndSceneLoading() override {
        sceneLoadingShown = false;
        sceneLoadingProgress = 100;
    }
    void ShowSceneLoadingText(const std::string& text) override { sceneLoadingText = text; }
    bool IsOverlayShown() override { return overlayShown || sceneLoadingShown; }
    bool IsImageCached(std::string_view name) override {
        while (!name.empty() && name.front() == '/') name.remove_prefix(1);
        auto path = files::JoinRooted(files::PersistentDataPath(), name);
        std::error_code ec;
        return path && std::filesystem::is_regular_file(*path, ec);
    }
};

}  // namespace nf::test
