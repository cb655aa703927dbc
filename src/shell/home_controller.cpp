/*
 * Start runs one coroutine that opens the loading overlay, does the first-visit work, loads the
 * next scene held back from activation, waits for the advert, then closes the overlay and may play
 * the intro clip. The waits poll flags and handles that callbacks change, so the steps run one
 * after another. EnterGame releases the held scene, or loads the mode select scene when no usable
 * load exists.
 */
#include "shell/home_controller.hpp"

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/player_profile_prefs.hpp"
#include "foundation/shell_port.hpp"
#include "services/ads_manager.hpp"
#include "shell/game_intro_controller.hpp"

namespace nf {

namespace {

// Waits until `ready` or until `limit` real seconds have passed; logs `what` on time-out.
Coroutine WaitBounded(std::function<bool()> ready, float limit, std::string what) {
    // Real time is used so that the limit still runs out while game time is paused or slowed.
    const float until = Time::realtimeSinceStartup + limit;
    while (!ready()) {
        if (Time::realtimeSinceStartup >= until) {
            Debug::LogWarning("Home: " + what + " not ready after " + std::to_string(static_cast<int>(limit)) +
                              " s; going on without it");
            co_return;
        }
        co_yield nullptr;
    }
}

}  // namespace

void HomeController::Start() {
    StartCoroutine(PreloadAll());
}

void HomeController::OnAppOpenAdLoaded() {
    isAppOpenAdLoaded = true;
    // An advert that arrives once the preload is done is only noted, not shown over the usable
    // home screen.
    if (SceneManager::activeSceneName() == SCENE_HOME && !isPreloadDone) AdsManager::ins().AppOpen_ShowAdIfAvailable(false);
}

// A load whose activation is held back counts as ready from 0.9, not from 1.0.
bool HomeController::IsNextSceneReady() const { return sceneLoadOperation && sceneLoadOperation->progress() >= 0.9f; }

void HomeController::EnterGame() {
    if (sceneLoadOperation && !sceneLoadOperation->failed()) {
        if (entered_) return;
        entered_ = true;
        sceneLoadOperation->allowSceneActivation = true;
        PlayMenuSound("clickText");
        Debug::Log("Load scene " + sceneLoadOperation->sceneName());
        return;
    }
    LoadScene(SCENE_MODE_SELECT);
}

Coroutine HomeController::PreloadFirstOpening(std::string* nextSceneName) {
    PlayerProfilePrefs::IncrementGamePlayCount();
    const int launches = PlayerProfilePrefs::GetGamePlayCount();
    if (launches == 1 && GameConstants::IGTSGIFT == 1) *nextSceneName = LevelController::GetSceneGameName();
    PlayerProfilePrefs::isFirstHomeVisit = false;
    // The answer may come after this screen is gone; the handle then gives null and nothing
    // happens.
    AdsManager::ins().AppOpen_LoadAd([h = Handle<HomeController>(this)] {
        if (HomeController* home = h.get()) home->OnAppOpenAdLoaded();
    });
    if (LevelController* lc = LevelController::ins()) {
        lc->currentWeek = LevelController::GetCurrentWeekUnlock();
        // Shared ownership keeps the flag alive for a load callback that comes after the wait has
        // timed out.
        auto loaded = std::make_shared<bool>(false);
        lc->LoadMapData(*this, false, [loaded](bool) { *loaded = true; });
        std::function<bool()> stageReady = [loaded] { return *loaded; };
        Coroutine wait = WaitBounded(stageReady, kPreloadWaitLimitSeconds, "the week's stage");
        co_yield std::move(wait);
    }
    if (GameIntroController* intro = GameIntroController::ins()) {
        intro->PreloadGameIntro();
        Handle<GameIntroController> h(intro);
        // A controller destroyed during the wait counts as ready, which ends the wait at once.
        std::function<bool()> introReady = [h] { return !h || h->IsPreloaded(); };
        Coroutine wait = WaitBounded(introReady, kPreloadWaitLimitSeconds, "the intro clip");
        co_yield std::move(wait);
    }
}

Coroutine HomeController::WaitForAppOpenAd() {
    for (int counter = 0; counter < GameConstants::TIMEWLAOA && !isAppOpenAdLoaded; ++counter)
        co_yield WaitForSecondsRealtime{1.0f};
}

Coroutine HomeController::PreloadAll() {
    ShellPort::StartSceneLoading();
    std::string nextSceneName = SCENE_MODE_SELECT;
    if (PlayerProfilePrefs::isFirstHomeVisit) {
        // The pointer stays valid because the string lives in this coroutine's frame, which is
        // suspended until the inner one ends.
        Coroutine first = PreloadFirstOpening(&nextSceneName);
        co_yield std::move(first);
    } else {
        isAppOpenAdLoaded = true;
    }
    if (!SceneManager::SceneExists(nextSceneName)) {
        Debug::LogError("Home: scene \"" + nextSceneName + "\" is not in the game; the enter button opens " +
                        SCENE_MODE_SELECT);
        nextSceneName = SCENE_MODE_SELECT;
    }
    sceneLoadOperation = SceneManager::LoadSceneAsync(nextSceneName);
    sceneLoadOperation->allowSceneActivation = false;
    // A failed load ends the wait too; EnterGame then takes its fallback path.
    std::function<bool()> sceneReady = [this] { return IsNextSceneReady() || sceneLoadOperation->failed(); };
    Coroutine waitScene = WaitBounded(sceneReady, kPreloadWaitLimitSeconds, "the scene " + nextSceneName);
    co_yield std::move(waitScene);
    Coroutine waitAd = WaitForAppOpenAd();
    co_yield std::move(waitAd);
    isPreloadDone = true;
    ShellPort::EndSceneLoading();
    if (GameIntroController* intro = GameIntroController::ins(); intro && intro->currentIntro && intro->IsPreloaded())
        intro->PlayGameIntro();
}

}  // namespace nf
