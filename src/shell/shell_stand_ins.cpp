/*
 * Answers the shell port's calls by passing each one straight to the toast manager, the loading
 * overlays or the image downloader, and keeps no state of its own.
 */
#include "shell/shell_stand_ins.hpp"

#include "shell/alpha_loading.hpp"
#include "shell/image_downloader.hpp"
#include "shell/scene_loading.hpp"
#include "shell/toast_manager.hpp"

namespace nf {

// Created on the first call and kept until the program ends, so the pointer that Register() hands
// over stays valid.
ShellStandIns& ShellStandIns::Instance() {
    static ShellStandIns port;
    return port;
}

void ShellStandIns::Register() { ShellPort::Set(&Instance()); }

void ShellStandIns::ShowToast(const std::string& text) { ToastManager::showToast(text); }
void ShellStandIns::StartLoading(float seconds) { AlphaLoading::StartLoading(seconds); }
void ShellStandIns::EndLoading(float seconds) { AlphaLoading::EndLoading(seconds); }
void ShellStandIns::ShowLoadingText(const std::string& text) { AlphaLoading::ShowCustomLoadingText(text); }
void ShellStandIns::StartSceneLoading() { SceneLoading::StartLoading(); }
void ShellStandIns::EndSceneLoading() { SceneLoading::EndLoading(); }
// Either overlay alone is enough to count as shown.
bool ShellStandIns::IsOverlayShown() { return SceneLoading::isShown() || AlphaLoading::isShown(); }
bool ShellStandIns::IsImageCached(std::string_view name) { return ImageDownloader::isFileExist(name); }

}  // namespace nf
