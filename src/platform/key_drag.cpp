/*
 * Turns held arrow keys into a mouse drag by rewriting each frame's input snapshot. Apply moves
 * between idle and dragging: it presses on the first frame, moves while a key is held and releases
 * afterwards, with position_ and lastTime_ carrying the drag from one frame to the next.
 */
#include "platform/key_drag.hpp"

#include <algorithm>

#include "engine/core/process_state.hpp"

namespace nf::platform {

namespace {

bool Held(const InputSnapshot& s, const char* key) {
    return std::find(s.keysHeld.begin(), s.keysHeld.end(), key) != s.keysHeld.end() ||
           std::find(s.keysDown.begin(), s.keysDown.end(), key) != s.keysDown.end();
}

}  // namespace

NF_REGISTER_RESET("platform.key_drag", [] { KeyDrag::Shared().Disable(); });

KeyDrag& KeyDrag::Shared() {
    static KeyDrag shared;
    return shared;
}

void KeyDrag::Disable() {
    enabled_ = false;
    dragging_ = false;
}

void KeyDrag::Apply(InputSnapshot& s) {
    if (!enabled_) return;
    const bool left = Held(s, kLeftKey), right = Held(s, kRightKey);
    if (!dragging_) {
        // The mouse is tested only before a drag starts, since later frames set mouseHeld[0]
        // themselves.
        if (!(left || right) || s.mouseHeld[0]) return;  // nothing held, or the mouse drags itself
        dragging_ = true;
        position_ = s.mousePosition;
        lastTime_ = s.timestamp;
        s.mouseDown[0] = s.mouseHeld[0] = true;
        s.mousePosition = position_;
        return;
    }
    if (left || right) {
        // The step is capped at 0.1 s, so a stalled frame of 0.5 s moves the pointer 36 pixels,
        // not 180.
        const float dt = static_cast<float>(std::clamp(s.timestamp - lastTime_, 0.0, 0.1));
        lastTime_ = s.timestamp;
        // With both keys held the difference is 0: the pointer rests but the button stays pressed.
        position_.x += static_cast<float>(static_cast<int>(right) - static_cast<int>(left)) * kPixelsPerSecond * dt;
        s.mouseHeld[0] = true;
        s.mousePosition = position_;
        return;
    }
    dragging_ = false;
    s.mouseUp[0] = true;
    s.mousePosition = position_;
}

}  // namespace nf::platform
