/*
 * Two paths lead off a screen, and both hold the loaded scene back until the advert gate lets it
 * open. LoadScene runs SceneChange for a plain change; SongStart also records the difficulty,
 * waits for the pack of a song outside the build and tells the level controller what to play.
 * BackgroundLoad keeps the load in sceneLoadOperation and AdvertGate releases it, so the load has
 * to be started first. StayOnScreen and FailPack end a failed change and clear isLoadingScene, so
 * that another can start.
 */
#include "gameplay/scene_controller.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "engine/store/prefs.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/player_notice.hpp"
#include "foundation/shell_port.hpp"
#include "music/audio_manager.hpp"
#include "services/ads_manager.hpp"

namespace nf {
namespace {

std::shared_ptr<ScenePackLoader>& PackSlot() {
    static std::shared_ptr<ScenePackLoader> loader;
    return loader;
}

NF_REGISTER_RESET("gameplay.scene_pack_loader", [] { PackSlot().reset(); });
NF_REGISTER_RESET("gameplay.start_game_routine", [] { SceneController::SetStartGame(nullptr); });

void PlayConfirm() {
    if (AudioManager2* audio = AudioManager2::Instance()) audio->PlaySFX(SceneController::kConfirmSound, "", -1.0f);
}

}  // namespace

ScenePackLoader* ScenePackLoader::Get() { return PackSlot().get(); }
void ScenePackLoader::Set(std::shared_ptr<ScenePackLoader> loader) { PackSlot() = std::move(loader); }

void SceneController::OnScreenCreated() {
    LevelController* lc = LevelController::ins();
    // The play scene leaves the list alone. Elsewhere the flag is cleared after the update, so one
    // request leads to one refresh.
    if (!lc || SceneManager::activeSceneName() == LevelController::GetSceneGameName()) return;
    if (!lc->needUpdateListSong) return;
    lc->UpdateListSong();
    lc->needUpdateListSong = false;
}

void SceneController::LoadScene(const std::string& scene) {
    // A second call during a change is dropped without notice. The name is checked before the
    // guard is set, so an unknown one fires no triggers and starts no load.
    if (isLoadingScene) return;
    if (!SceneManager::SceneExists(scene)) {
        StayOnScreen(scene);
        return;
    }
    isLoadingScene = true;
    StartCoroutine(SceneChange(scene));
}

void SceneController::ReloadScene() { SceneManager::LoadScene(SceneManager::activeSceneName()); }

Coroutine SceneController::StartGameRoutine(Song song, GameMode mod, int mode, bool isTryWeek) {
    return SongStart(std::move(song), mod, mode, isTryWeek, false);
}

Coroutine SceneController::PrepareGameRoutine(Song song, GameMode mod, int mode, bool isTryWeek) {
    return SongStart(std::move(song), mod, mode, isTryWeek, true);
}

void SceneController::StartGame(const Song& song, GameMode mode, int difficulty, bool tryWeek, bool prepare) {
    // startGame_ is static, so one replacement takes over on all screens. It also bypasses the
    // isLoadingScene check, which sits in SongStart.
    if (startGame_) {
        startGame_(song, mode, difficulty, tryWeek, prepare);
        return;
    }
    StartCoroutine(SongStart(song, mode, difficulty, tryWeek, prepare));
}

void SceneController::SetStartGame(StartGameFn fn) { startGame_ = std::move(fn); }

Coroutine SceneController::BackgroundLoad(std::string scene) {
    sceneLoadOperation = SceneManager::LoadSceneAsync(scene);
    // Activation is held off as soon as the load exists, so that the scene waits for the gate. The
    // wait below keeps its own reference and does not depend on the field.
    sceneLoadOperation->allowSceneActivation = false;
    std::shared_ptr<SceneLoadOperation> op = sceneLoadOperation;
    std::function<bool()> done = [op] { return op->isDone(); };
    co_yield WaitUntil{done};
}

void SceneController::FireTriggers() {
    for (const Handle<DoTrigger>& t : listTrigger)
        if (t) t->Trigger();
}

Coroutine SceneController::SceneChange(std::string scene) {
    StartCoroutine(BackgroundLoad(scene));
    PlayConfirm();
    FireTriggers();
    co_yield WaitForSeconds{delayTimeBeforeLoading};
    ShellPort::StartSceneLoading();
    co_yield WaitForSeconds{delayLoadingTime};
    co_yield AdvertGate();
}

Coroutine SceneController::AdvertGate() {
    // With no stored count the default of 0 is compared. A count below TPGSCSA skips the advert
    // and lets the scene open at once.
    if (PlayerPrefs::GetInt(kLaunchCountKey, 0) < GameConstants::TPGSCSA) {
        if (sceneLoadOperation) sceneLoadOperation->allowSceneActivation = true;
        co_return;
    }
    // The callbacks may come after this screen is gone: they reach the load, not the screen.
    std::shared_ptr<SceneLoadOperation> op = sceneLoadOperation;
    auto allow = [op] {
        if (op) op->allowSceneActivation = true;
    };
    // No answer at all: kAdvertWaitSeconds; a shown advert: kAdvertCloseSeconds from its start.
    auto deadline = std::make_shared<float>(Time::realtimeSinceStartup + kAdvertWaitSeconds);
    AdsManager::ins().ShowAdsAndLoading(
        false,
        [allow, deadline](bool shown) {
            // The minimum means a shown advert can only shorten the wait. For a gate reached at
            // 100 s the deadline is 160; an advert shown at 110 moves it to 112.5, one shown at
            // 159 leaves it at 160.
            if (!shown) allow();
            else *deadline = std::min(*deadline, Time::realtimeSinceStartup + kAdvertCloseSeconds);
        },
        [allow] { allow(); });
    std::function<bool()> released = [op, deadline] {
        return !op || op->allowSceneActivation || Time::realtimeSinceStartup >= *deadline;
    };
    co_yield WaitUntil{released};
    if (op && !op->allowSceneActivation) {
        Debug::LogWarning("Scene change: the advert did not answer; opening " + op->sceneName());
        op->allowSceneActivation = true;
    }
}

Coroutine SceneController::SongStart(Song song, GameMode mod, int mode, bool isTryWeek, bool prepare) {
    // The guard is tested inside the coroutine, so a second start ends here quietly, before any
    // trigger fires.
    if (isLoadingScene) co_return;
    isLoadingScene = true;
    FireTriggers();
    co_yield WaitForSeconds{delayTimeBeforeLoading};
    ShellPort::StartSceneLoading();
    co_yield WaitForSeconds{delayLoadingTime};
    LevelController* lc = LevelController::ins();
    if (!lc) {
        StayOnScreen("the play scene (no play context)");
        co_return;
    }
    lc->gameDifficultMode = mode;
    if (!song.isIncludeInBuild) {
        Debug::Log(kServerSongLog + song.id);
        ScenePackLoader* loader = ScenePackLoader::Get();
        if (loader) loader->LoadPack(song);
        const float deadline = Time::realtimeSinceStartup + kPackWaitSeconds;
        while (loader && !loader->isDone() && Time::realtimeSinceStartup < deadline) {
            co_yield WaitForFixedUpdate{};
            // The loader is fetched again after each yield because Set may have replaced or
            // removed it meanwhile, which could leave the old pointer dangling.
            loader = ScenePackLoader::Get();
            if (loader) ShellPort::ShowSceneLoadingText(loader->statusText());
        }
        // Being done is not enough: a load that ends without a map fails just like a timeout or an
        // absent loader.
        if (!loader || !loader->isDone() || !loader->HasLoadedMap()) {
            FailPack();
            co_return;
        }
    }
    const std::string gameScene = LevelController::GetSceneGameName();
    if (!SceneManager::SceneExists(gameScene)) {
        StayOnScreen(gameScene);
        co_return;
    }
    StartCoroutine(BackgroundLoad(gameScene));
    PlayConfirm();
    // The level controller learns what to play before the gate is awaited, since the play scene
    // may open as soon as the gate releases it.
    if (prepare)
        lc->PrepareStartGame(mod, song.id, isTryWeek);
    else
        lc->StartGame(mod, song.id, isTryWeek);
    co_yield AdvertGate();
}

void SceneController::StayOnScreen(const std::string& scene) {
    Debug::LogError("Scene \"" + scene + "\" is not in the game; staying on this screen");
    isLoadingScene = false;
    PlayerNotice::Get().CloseLoadingOverlay();
    PlayerNotice::Get().ShowToast(kSceneMissingToast);
}

// Unlike StayOnScreen, this loads the active scene again; the guard is cleared before that.
void SceneController::FailPack() {
    PlayerNotice::Get().ShowToast(kPackFailToast);
    ShellPort::EndSceneLoading();
    isLoadingScene = false;
    ReloadScene();
}

}  // namespace nf
