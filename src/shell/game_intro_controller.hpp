#pragma once
// The home screen's intro clip: the first clip of the list this player has not seen is
// preloaded behind the loading overlay, played over the home screen, marked seen when it
// starts, and the home screen comes back when it ends or is skipped. A clip whose video
// fails to load restores the home screen at once and stays unseen (offered again later).
#include <vector>

#include "engine/core/current_slot.hpp"
#include "engine/core/engine.hpp"
#include "shell/game_intro_data.hpp"
#include "music/youtube_video_player.hpp"

namespace nf {

class GameIntroController : public MonoBehaviour {
public:
    static GameIntroController* ins();

    GameIntroDataConfig gameIntroDataConfig;
    Handle<YoutubeVideoPlayer> youtubeVideoPlayer;
    Handle<SceneObject> gameIntroContainer;
    std::vector<Handle<SceneObject>> objectsDisableWhenPlay;
    std::optional<GameIntroData> currentIntro;
    bool isPlaying = false;
    RoutineHandle finishRoutine;

    static void VisitFields(FieldVisitor& v, GameIntroController& self);

    void Awake() override;
    void OnDestroy() override;

    std::optional<GameIntroData> GetGameIntroDataAvaiable() const;
    void PreloadGameIntro();
    bool IsPreloaded() const;
    void PlayGameIntro();
    void SkipGameIntro();

private:
    Coroutine FinishGameIntro(float seconds);
    void RestoreHome();
};

}  // namespace nf
