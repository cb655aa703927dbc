/*
 * Update takes frame time off untilNext_ and turns each whole second used up into one step.
 */
#include "modes/text_game/time_count_down.hpp"

#include "engine/ui/graphic.hpp"

namespace nf {

void TimeCountDown::StartCountDown(int seconds, EndAction onEnd, TickAction onTick) {
    secondsLeft_ = seconds > 0 ? seconds : 0;
    untilNext_ = 1.0f;
    onEnd_ = std::move(onEnd);
    onTick_ = std::move(onTick);
    isRunning = true;
    Show();
}

void TimeCountDown::Show() {
    shownText = std::to_string(secondsLeft_);
    if (Text* t = GetComponent<Text>()) t->text = shownText;
}

void TimeCountDown::Update() {
    if (!isRunning) return;
    untilNext_ -= Time::deltaTime;
    // A long frame is caught up step by step: 0.25 s left minus a 2.5 s frame gives three steps
    // and leaves 0.75 s.
    while (isRunning && untilNext_ <= 0.0f) {
        untilNext_ += 1.0f;
        if (secondsLeft_ > 0) --secondsLeft_;
        Show();
        if (onTick_) onTick_(secondsLeft_);
        if (secondsLeft_ == 0) {
            isRunning = false;
            // Called through a copy, since the action may start a new countdown and replace
            // onEnd_.
            if (auto end = onEnd_) end(true);
        }
    }
}

}  // namespace nf
