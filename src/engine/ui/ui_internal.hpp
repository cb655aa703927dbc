#pragma once
// Shared by the UI's own files: the canvas walk used by drawing and hit testing.
#include <optional>
#include <vector>

#include "engine/core/canvas.hpp"
#include "engine/core/enabled_list.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/graphic.hpp"

namespace nf::ui_detail {

struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// CanvasGroups from the object up to the root (ignoreParentGroups stops the climb).
GroupState GroupStateOf(const SceneObject* o);

// Active screen-space canvases to draw, in drawing order (sorting order, then scene order).
// Nested canvases with overrideSorting are listed on their own.
std::vector<Canvas*> CanvasesInOrder();

struct RaycastHit {
    SceneObject* object = nullptr;
    int sortingOrder = 0;
};
// UI graphics under a screen point, topmost first.
std::vector<RaycastHit> RaycastAll(glm::vec2 screen);

// The enabled SafeAreas, ContentSizeFitters and LayoutGroups (each adds itself in OnEnable):
// the objects the layout pass visits, so a frame without any walks nothing.
EnabledList<Behaviour>& LayoutDrivers();

// Intersection of two screen rectangles (empty rects have zero size).
Rect Intersect(const Rect& a, const Rect& b);

}  // namespace nf::ui_detail
