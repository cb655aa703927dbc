/*
 * Changes screens for the shell and starts songs. LoadScene() is the plain, guarded change, while
 * StartGameRoutine() is a coroutine that records the song, waits for its pack if needed and then
 * opens the game scene. Both check that the scene exists before they load it.
 */
#include "shell/shell_scene_controller.hpp"

#include "engine/core/log.hpp"
#include "foundation/asset_delivery_download.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/player_notice.hpp"
#include "foundation/shell_port.hpp"
#include "foundation/shell_port.hpp"
#include "music/audio_manager.hpp"

namespace nf {

void ShellSceneController::PlayMenuSound(const std::string& name) {
    Debug::Log("Sound " + name);
    if (AudioManager2* audio = AudioManager2::Instance()) audio->PlaySFX(name, "", -1);
}

bool ShellSceneController::LoadScene(const std::string& name) {
    if (changingScene_) return false;
    // Cleared again only when the name is refused; after an accepted change it stays set, so
    // further presses on this controller do nothing.
    changingScene_ = true;
    PlayMenuSound("clickText");
    // Checked before the overlay is opened, so a refused name never covers the screen.
    if (!SceneManager::SceneExists(name)) {
        Debug::LogError("Scene \"" + name + "\" is not in the game; the screen stays");
        changingScene_ = false;
        ShellPort::ShowToast(kSceneMissingToast);
        return false;
    }
    ShellPort::StartSceneLoading();
    Debug::Log("Load scene " + name);
    return SceneManager::LoadScene(name);
}

// The song is taken by value, so the coroutine keeps its own copy while it is suspended and the
// caller's may go away.
Coroutine ShellSceneController::StartGameRoutine(Song song, GameMode mode, int difficulty, bool isTryWeek) {
    LevelController* lc = LevelController::ins();
    if (!lc) {
        Debug::LogError("StartGameRoutine: no play context; the screen stays");
        ShellPort::EndSceneLoading();
        co_return;
    }
    lc->gameDifficultMode = difficulty;
    lc->PrepareStartGame(mode, song.id, isTryWeek);
    if (!song.isIncludeInBuild) {
        Debug::Log("This song is load from server " + song.id);
        AssetDeliveryDownload* loader = AssetDeliveryDownload::Instance();
        loader->LoadPack(song);
        std::string shown;
        while (!loader->isDone) {
            // The text is passed on only when it changes, so the wait does not log the same status
            // at each fixed step.
            if (loader->statusText != shown) {
                shown = loader->statusText;
                ShellPort::ShowSceneLoadingText(shown);
                Debug::Log(shown);
            }
            co_yield WaitForFixedUpdate{};
        }
        // isDone only ends the wait; whether the pack is usable is decided by the loaded map.
        if (!loader->HasLoadedMap()) {
            ShellPort::ShowToast("Load asset fail, please try again!");
            ShellPort::EndSceneLoading();
            SceneManager::ReloadActiveScene();
            co_return;
        }
    }
    const std::string scene = LevelController::GetSceneGameName();
    if (!SceneManager::SceneExists(scene)) {
        Debug::LogError("Scene \"" + scene + "\" is not in the game; the screen stays");
        ShellPort::ShowToast(kSceneMissingToast);
        ShellPort::EndSceneLoading();
        SceneManager::ReloadActiveScene();
        co_return;
    }
    Debug::Log("Load scene " + scene);
    SceneManager::LoadScene(scene);
}

}  // namespace nf
