#pragma once
// Keys that drag. On a desktop the Left and Right keys drag the pointer sideways while a
// screen that steers by dragging has them switched on: the first key down presses the
// mouse's primary button where the pointer is, each held frame moves it by
// kPixelsPerSecond x the frame's time, and letting go of both keys releases it. A drag the
// real mouse holds is left alone. This is an input binding only: the screen reads a drag.
#include <string>

#include "engine/core/input.hpp"

namespace nf::platform {

class KeyDrag {
public:
    static constexpr float kPixelsPerSecond = 360.0f;
    static constexpr const char* kLeftKey = "left";
    static constexpr const char* kRightKey = "right";

    static KeyDrag& Shared();

    void Enable() { enabled_ = true; }
    void Disable();
    bool enabled() const { return enabled_; }
    bool dragging() const { return dragging_; }

    // Rewrites the snapshot's primary button and pointer for the held keys.
    void Apply(InputSnapshot& snapshot);

private:
    bool enabled_ = false;
    bool dragging_ = false;
    glm::vec2 position_{0.0f};
    double lastTime_ = 0.0;
};

}  // namespace nf::platform
