#pragma once
// One frame's input, as the backend (SDL2 or the headless harness) hands it to the
// engine. Screen positions are in pixels of the game area, origin bottom-left, y up.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace nf {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    double timestamp = 0.0;  // monotonic seconds when the event was pumped
};

// Key names are SDL-style lower-case names: "a".."z", "0".."9", "space", "return",
// "escape", "up", "down", "left", "right", "f11", "backspace", "tab", ...
struct InputSnapshot {
    std::vector<Touch> touches;          // index order is Input::GetTouch(i)
    glm::vec2 mousePosition{0.0f};
    bool mouseDown[3] = {false, false, false};
    bool mouseHeld[3] = {false, false, false};
    bool mouseUp[3] = {false, false, false};
    glm::vec2 mouseScrollDelta{0.0f};    // wheel steps this frame (x right, y away from the player)
    std::vector<std::string> keysDown;   // pressed this frame
    std::vector<std::string> keysHeld;   // held (includes keys pressed this frame)
    std::vector<std::string> keysUp;     // released this frame
    std::string textInput;               // typed text this frame (for input fields)
    double timestamp = 0.0;              // monotonic seconds of the pump
};

}  // namespace nf
