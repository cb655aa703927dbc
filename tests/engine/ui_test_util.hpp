#pragma once
// Shared pieces of the UI tests: canvases and widgets built in code, taps and drags.
#include <string>

#include "engine/core/harness.hpp"
#include "engine/ui/ui.hpp"

namespace nf::uitest {

// A screen-overlay canvas (no scaler: one canvas unit = one pixel, origin at the screen centre).
inline SceneObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    SceneObject* c = SceneObject::CreateUI(name);
    c->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return c;
}

// A centre-anchored UI object at pos (relative to the parent's centre) of the given size.
inline SceneObject* MakeUi(const std::string& name, SceneObject* parent, glm::vec2 pos, glm::vec2 size) {
    SceneObject* o = SceneObject::CreateUI(name, parent);
    o->rectTransform()->anchoredPosition = pos;
    o->rectTransform()->sizeDelta = size;
    return o;
}

inline void Tap(HeadlessHarness& h, glm::vec2 pos, int finger = 0) {
    h.Touch(finger, TouchPhase::Began, pos);
    h.Step();
    h.Touch(finger, TouchPhase::Ended, pos);
    h.Step();
}

// Press at `from`, move in `steps` frames to `to`, release there.
inline void Drag(HeadlessHarness& h, glm::vec2 from, glm::vec2 to, int steps = 5, int finger = 0) {
    h.Touch(finger, TouchPhase::Began, from);
    h.Step();
    for (int i = 1; i <= steps; ++i) {
        h.Touch(finger, TouchPhase::Moved, from + (to - from) * (float(i) / float(steps)));
        h.Step();
    }
    h.Touch(finger, TouchPhase::Ended, to);
    h.Step();
}

}  // namespace nf::uitest
