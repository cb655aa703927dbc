#include "gameplay/tutorial_controller.hpp"

#include "gameplay/game_controller.hpp"

namespace nf {

void TutorialController::OnEnable() {
    GameController* gc = GameController::THIS.get();
    if (!gc) return;
    touchId_ = gc->onTouchBox.Subscribe([this](BoxBase*) { ++touchedBoxes; });
    missId_ = gc->onMissOrWrongTapBox.Subscribe([this](BoxBase*) { ++missesOrWrongTaps; });
}

void TutorialController::OnDisable() {
    GameController* gc = GameController::THIS.get();
    if (!gc) return;
    gc->onTouchBox.Unsubscribe(touchId_);
    gc->onMissOrWrongTapBox.Unsubscribe(missId_);
}

}  // namespace nf
