#pragma once
// Static input queries over the current frame's InputSnapshot (set by the backend or the
// headless harness at the start of each frame).
#include <string_view>

#include "engine/core/input.hpp"

namespace nf {

struct Input {
    static int touchCount();
    // Out-of-range indexes return a default touch (and log nothing: callers loop on touchCount).
    static Touch GetTouch(int index);
    static glm::vec2 mousePosition();
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKeyDown(std::string_view key);
    static bool GetKey(std::string_view key);
    static bool GetKeyUp(std::string_view key);
    static bool anyKeyDown();
    static const std::string& inputString();
    static const InputSnapshot& snapshot();
    static void SetSnapshot(InputSnapshot s);
};

}  // namespace nf
