#pragma once
// Pointer routing: every frame (after pending Starts, before Update) the event system reads the
// touches (or, when there are none, the left mouse button) from Input, hit-tests the UI and
// sends press / release / click / drag events.
//
// Rules:
// - Hit test: graphics with raycastTarget on, active and enabled, inside their masks, whose
//   CanvasGroups all block raycasts; canvases with a higher sorting order first, then the
//   last-drawn graphic first (children over parents, later siblings over earlier ones).
// - An event goes to the first object, from the hit graphic up through its parents, that has
//   an active and enabled component implementing the handler (like bubbling). Press goes to
//   the first IPointerDownHandler or, failing that, IPointerClickHandler; drag to the first
//   IDragHandler (found separately, so a button inside a scroll view lets the view scroll).
// - Click: sent on release when the pointer is released over the object that took the press
//   and no drag started (a drag starts after the pointer moved dragThreshold pixels).
// - Pointer events that hit no UI graphic go to the world: the world picker (set by the
//   integrator, e.g. Physics2D::OverlapPoint on the main camera's world point) returns an
//   object, and handlers on that object (or its parents) get the same events.
// - A press on empty space (or on the world) clears the selected object (input fields lose
//   focus).
#include <functional>
#include <optional>

#include <glm/vec2.hpp>

#include "engine/core/object.hpp"

namespace nf {

struct PointerEventData {
    int pointerId = 0;                 // finger id, or -1 for the mouse
    glm::vec2 position{0.0f};          // screen pixels, origin bottom-left
    glm::vec2 delta{0.0f};             // since the last frame
    glm::vec2 pressPosition{0.0f};
    Handle<SceneObject> pointerPress;  // object that took the press
    Handle<SceneObject> pointerDrag;   // object that takes drag events
    Handle<SceneObject> hitObject;     // what the pointer is over now (UI graphic or world object)
    bool dragging = false;
    bool eligibleForClick = false;
    bool overUi = false;               // the press hit a UI graphic
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
// Told of mouse-wheel steps while the pointer is over the object; e.delta holds the steps
// of this frame (x right, y away from the player). Routed like a drag: the first handler
// from the object under the mouse up through its parents.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
// Told when the object stops being the selected one (another press elsewhere).
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

class EventSystem {
public:
    using WorldPicker = std::function<Object*(glm::vec2 screen)>;

    // The picker for pointer events the UI does not take (null: none). Returns a scene object
    // or a component (its object is used); the pointer is valid only for the call. Set it after
    // the Engine exists: it belongs to that engine and is dropped when a new one is made.
    static void SetWorldPicker(WorldPicker picker);
    // Off: no events at all (input is still read by game code).
    static void SetEnabled(bool on);
    static bool enabled();
    static float dragThreshold();
    static void SetDragThreshold(float pixels);

    static SceneObject* currentSelectedGameObject();
    static void SetSelectedGameObject(SceneObject* o);

    // The topmost UI object under a screen point that takes raycasts (null when none).
    static SceneObject* RaycastUi(glm::vec2 screen);
    // True while the pointer (finger id; -1 mouse) is pressed on a UI graphic.
    static bool IsPointerOverGameObject(int pointerId = -1);

    // Runs one frame of routing (the engine calls it from its frame hook).
    static void Process();
};

}  // namespace nf
