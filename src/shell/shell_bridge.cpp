/*
 * Forwards the shell port's calls to the toasts, the two loading overlays and the image cache.
 * Calls that open an overlay or write its text go through Instance(), while the closing calls and
 * the visibility check go through Current() and accept null.
 */
#include "shell/shell_bridge.hpp"

#include "shell/image_downloader.hpp"
#include "shell/loading_overlays.hpp"
#include "shell/toasts.hpp"

namespace nf::shell {

ShellBridge& ShellBridge::Instance() {
    // Lives until the program ends, so the pointer given to ShellPort stays valid.
    static ShellBridge port;
    return port;
}

void ShellBridge::Register() { ShellPort::SetAppShell(&Instance()); }

void ShellBridge::ShowToast(const std::string& text) {
    ToastHolder::EnsureInstance();   // a scene without a holder still shows the player's toasts
    ToastManager::Instance().showToast(text);
}

void ShellBridge::StartLoading(float seconds) { AlphaLoading::Instance()->StartLoading(seconds); }

void ShellBridge::EndLoading(float seconds) {
    if (AlphaLoading* overlay = AlphaLoading::Current()) overlay->EndLoading(seconds);
}

void ShellBridge::ShowLoadingText(const std::string& text) { AlphaLoading::Instance()->ShowCustomLoadingText(text); }

void ShellBridge::StartSceneLoading() { SceneLoading::Instance()->StartLoading(); }

void ShellBridge::EndSceneLoading() {
    if (SceneLoading* overlay = SceneLoading::Current()) overlay->EndLoading();
}

void ShellBridge::ShowSceneLoadingText(const std::string& text) {
    SceneLoading::Instance()->ShowCustomLoadingText(text);
}

// The alpha overlay stops counting as soon as it begins to end, even if its fade is still running.
bool ShellBridge::IsOverlayShown() {
    const SceneLoading* scene = SceneLoading::Current();
    const AlphaLoading* alpha = AlphaLoading::Current();
    return (scene && scene->isShown()) || (alpha && !alpha->isEnding());
}

bool ShellBridge::IsImageCached(std::string_view name) { return ImageDownloader::isFileExist(name); }

}  // namespace nf::shell
