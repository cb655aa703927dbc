#include "gameplay/game_over_controller.hpp"

#include "engine/anim/animator.hpp"
#include "gameplay/game_controller.hpp"
#include "music/audio_manager.hpp"

namespace nf {
namespace {
constexpr float kReplayDelaySeconds = 1.0f;
}  // namespace

void GameOverController::OnBtnReplayClick() {
    if (isReplayPress) return;
    isReplayPress = true;
    StartCoroutine(ReplayRoutine());
}

void GameOverController::ReplayLevel() {
    if (GameController* gc = GameController::THIS.get()) gc->ReplayLevel();
}

void GameOverController::Confirm(const std::string& trigger) {
    if (SceneObject* o = animator.get())
        if (auto* anim = o->GetComponent<Animator>()) anim->SetTrigger(trigger);
}

Coroutine GameOverController::ReplayRoutine() {
    AudioManager2::Instance()->StopBGM();
    AudioManager2::Instance()->PlaySFX(LEAVE_SOUND, "", -1);
    Confirm(CONFIRM_TRIGGER);
    if (GameController* gc = GameController::THIS.get()) gc->StartLoadNextLevel();
    co_yield WaitForSeconds{kReplayDelaySeconds};
    ReplayLevel();
}

}  // namespace nf
