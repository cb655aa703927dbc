/*
 * Plays the first intro clip the player has not seen yet, in place of the home screen. Preloading
 * picks the clip, shows the container, hides the listed objects and hands the clip to the video
 * player; readiness can then be polled before playback starts. Playing marks the clip as seen and
 * starts a timed coroutine. The end of that wait, a skip and a load error all go through the same
 * restore step. currentIntro links these calls, so playing without a preloaded clip does nothing.
 */
#include "shell/game_intro_controller.hpp"

#include <nlohmann/json.hpp>

#include "shell/game_intro_storage.hpp"

namespace nf {

// A key missing from the JSON takes its value from a default-constructed GameIntroData instead of
// throwing.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GameIntroData, url, startTime, endTime)

GameIntroController* GameIntroController::ins() { return CurrentSlot<GameIntroController>::Get(); }

void GameIntroController::VisitFields(FieldVisitor& v, GameIntroController& self) {
    v.field("listGameIntroData", self.gameIntroDataConfig.listGameIntroData);
    v.field("youtubeVideoPlayer", self.youtubeVideoPlayer);
    v.field("gameIntroContainer", self.gameIntroContainer);
    v.field("objectsDisableWhenPlay", self.objectsDisableWhenPlay);
}

void GameIntroController::Awake() { CurrentSlot<GameIntroController>::Set(this); }
void GameIntroController::OnDestroy() { CurrentSlot<GameIntroController>::ClearIf(this); }

std::optional<GameIntroData> GameIntroController::GetGameIntroDataAvaiable() const {
    GameIntroStorage& seen = GameIntroStorage::Shared();
    for (const GameIntroData& clip : gameIntroDataConfig.listGameIntroData)
        if (!seen.IsIntroSeen(clip)) return clip;
    return std::nullopt;
}

void GameIntroController::PreloadGameIntro() {
    currentIntro = GetGameIntroDataAvaiable();
    if (!currentIntro) return;
    if (SceneObject* c = gameIntroContainer.get()) c->SetActive(true);
    if (YoutubeVideoPlayer* p = youtubeVideoPlayer.get()) {
        p->startTime = currentIntro->startTime;
        p->endTime = currentIntro->endTime;
        p->SetVideoUrl(currentIntro->url);
        p->Preload();
    }
    for (const Handle<SceneObject>& o : objectsDisableWhenPlay)
        if (SceneObject* obj = o.get()) obj->SetActive(false);
}

bool GameIntroController::IsPreloaded() const {
    const YoutubeVideoPlayer* p = youtubeVideoPlayer.get();
    // Having no clip or no player counts as ready, so a caller waiting on this is not held up
    // forever.
    if (!currentIntro || !p) return true;
    return p->isYoutubeReadyToStart && p->isVideoPlayerSeekComplete;
}

void GameIntroController::PlayGameIntro() {
    YoutubeVideoPlayer* p = youtubeVideoPlayer.get();
    if (!currentIntro) return;
    if (p && p->isYoutubeLoadError) {
        // The clip never loaded: the home screen comes back, the clip stays unseen.
        RestoreHome();
        return;
    }
    isPlaying = true;
    float length = 0.0f;
    if (p) {
        p->Play();
        length = p->GetLength();
    }
    // Marked at the start of playback, so a clip that is skipped midway still counts as seen.
    GameIntroStorage::Shared().MarkIntroSeen(*currentIntro);
    finishRoutine = StartCoroutine(FinishGameIntro(length));
}

Coroutine GameIntroController::FinishGameIntro(float seconds) {
    co_yield WaitForSeconds{seconds};
    RestoreHome();
}

void GameIntroController::SkipGameIntro() {
    if (finishRoutine) StopCoroutine(finishRoutine);
    // The handle is emptied so that a second skip does not stop the same routine again.
    finishRoutine = RoutineHandle{};
    RestoreHome();
}

void GameIntroController::RestoreHome() {
    isPlaying = false;
    if (YoutubeVideoPlayer* p = youtubeVideoPlayer.get()) p->Pause();
    if (SceneObject* c = gameIntroContainer.get()) c->SetActive(false);
    for (const Handle<SceneObject>& o : objectsDisableWhenPlay)
        if (SceneObject* obj = o.get()) obj->SetActive(true);
}

}  // namespace nf
