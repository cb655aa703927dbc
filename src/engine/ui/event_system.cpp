/*
 * Turns touches, the left mouse button and the wheel into handler calls on scene objects. Process
 * reads the input snapshot and drives Press, Move and Release, which pick targets with HitAt and
 * FindHandler and deliver through Send. One static State holds the live pointers, the selection,
 * the world picker and the settings. Handlers run synchronously and may change that State, so
 * pointers are looked up again after calls instead of keeping iterators.
 */
#include "engine/ui/event_system.hpp"

#include <map>

#include "engine/core/engine.hpp"
#include "engine/core/input_state.hpp"
#include "engine/ui/ui_internal.hpp"

namespace nf {

namespace {

// Exists only from Press until Release erases it or the map is cleared; a hovering mouse has no
// entry.
struct PointerState {
    PointerEventData data;
    glm::vec2 last{0.0f};
};

struct State {
    Engine* engine = nullptr;   // the engine the state belongs to
    EventSystem::WorldPicker picker;
    // Kept apart from engine because SetWorldPicker can run before CheckEngine has noticed the new
    // engine, and that picker must survive the reset.
    Engine* pickerEngine = nullptr;
    bool enabled = true;
    float dragThreshold = 10.0f;
    Handle<SceneObject> selected;
    std::map<int, PointerState> pointers;
};

State& S() {
    static State s;
    return s;
}

// Presses and selection of the previous engine are dropped without up, end-drag or deselect
// events.
void CheckEngine() {
    State& s = S();
    if (s.engine != Engine::current()) {
        s.engine = Engine::current();
        s.pointers.clear();
        s.selected = nullptr;
        s.enabled = true;
    }
    if (s.picker && s.pickerEngine != Engine::current()) s.picker = nullptr;   // set for an older world
}

// A component stands for its game object; any other kind of object counts as no hit.
SceneObject* ObjectOf(Object* o) {
    if (!o) return nullptr;
    if (auto* so = dynamic_cast<SceneObject*>(o)) return so;
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
    return nullptr;
}

// First object from o upwards with an active, enabled component implementing I.
template <class I>
SceneObject* FindHandler(SceneObject* o) {
    for (SceneObject* p = o; p; p = p->parent())
        for (Component* c : p->components())
            if (c->isActiveAndEnabled() && dynamic_cast<I*>(c)) return p;
    return nullptr;
}

// Calls fn on every active, enabled component of o implementing I (o re-checked per call).
template <class I, class F>
void Send(const Handle<SceneObject>& target, F&& fn) {
    SceneObject* o = target.get();
    if (!o) return;
    // Collect handles before any call, since a handler may add or destroy components and upset a
    // loop over components(). One added during the calls is not reached.
    std::vector<Handle<Component>> comps;
    for (Component* c : o->components())
        if (dynamic_cast<I*>(c)) comps.emplace_back(c);
    for (auto& h : comps) {
        Component* c = h.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        fn(*dynamic_cast<I*>(c));
    }
}

// The topmost thing under the point: a UI graphic, else what the world picker returns.
SceneObject* HitAt(glm::vec2 pos, bool& overUi) {
    auto hits = ui_detail::RaycastAll(pos);
    if (!hits.empty()) {
        // A graphic without handlers still blocks the world: the picker is not asked.
        overUi = true;
        return hits.front().object;
    }
    overUi = false;
    if (S().picker) return ObjectOf(S().picker(pos));
    return nullptr;
}

void Select(SceneObject* o) {
    State& s = S();
    if (s.selected.get() == o) return;
    Handle<SceneObject> old = s.selected;
    // Switch before notifying, so OnDeselect already sees the new selection and a nested Select is
    // not overwritten.
    s.selected = o;
    Send<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
}

// Handlers may change the event system (disable it, press again): the pointer's data is
// worked on as a copy and written back only while the pointer still exists.
void Store(int id, const PointerEventData& d, glm::vec2 last) {
    auto it = S().pointers.find(id);
    if (it == S().pointers.end()) return;
    it->second.data = d;
    it->second.last = last;
}

void Press(int id, glm::vec2 pos) {
    PointerEventData d;
    d.pointerId = id;
    d.position = d.pressPosition = pos;
    d.eligibleForClick = true;
    bool overUi = false;
    SceneObject* hit = HitAt(pos, overUi);
    d.overUi = overUi;
    d.hitObject = hit;
    SceneObject* press = FindHandler<IPointerDownHandler>(hit);
    // Reached only when the whole parent chain has no down handler, so a parent's down handler
    // takes the press from a child that handles only clicks.
    if (!press) press = FindHandler<IPointerClickHandler>(hit);
    d.pointerPress = press;
    d.pointerDrag = FindHandler<IDragHandler>(hit);
    // Stored before handlers run, so one that calls SetEnabled(false) removes this press for good.
    S().pointers[id] = PointerState{d, pos};
    Select(press);
    Send<IPointerDownHandler>(d.pointerPress, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
}

void Move(int id, glm::vec2 pos) {
    auto it = S().pointers.find(id);
    if (it == S().pointers.end()) return;
    PointerEventData d = it->second.data;
    d.delta = pos - it->second.last;
    d.position = pos;
    it->second.data = d;
    it->second.last = pos;
    if (!d.pointerDrag.get()) return;
    if (!d.dragging) {
        glm::vec2 off = pos - d.pressPosition;
        float t = S().dragThreshold;
        // With the default 10, an offset of (6, 8) gives 36 + 64 = 100, which is not below 100, so
        // the drag starts; (6, 7) gives 85 and waits.
        if (off.x * off.x + off.y * off.y < t * t) return;
        d.dragging = true;
        Store(id, d, pos);
        Send<IBeginDragHandler>(d.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    }
    // A drag owned by another object takes the press away: a button in a scroll view gets
    // OnPointerUp now and loses its click. Later Moves pass here again with a null pointerPress,
    // for which Send does nothing.
    if (!(d.pointerPress == d.pointerDrag)) {
        Handle<SceneObject> press = d.pointerPress;
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        Store(id, d, pos);
        Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    }
    Send<IDragHandler>(d.pointerDrag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void Release(int id, glm::vec2 pos, bool canceled) {
    auto it = S().pointers.find(id);
    if (it == S().pointers.end()) return;
    // Catch up to the final position first; this may itself start the drag that is ended below.
    Move(id, pos);
    it = S().pointers.find(id);
    if (it == S().pointers.end()) return;
    PointerEventData data = it->second.data;
    // Erased before the last events, so a press that a handler starts under the same id is not
    // deleted.
    S().pointers.erase(it);
    Send<IPointerUpHandler>(data.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    bool overUi = false;
    SceneObject* now = HitAt(pos, overUi);
    data.hitObject = now;
    // Searched afresh from what is under the pointer now. Releasing over a button's child still
    // counts, as the search climbs to the button.
    SceneObject* clickTarget = FindHandler<IPointerClickHandler>(now);
    if (!canceled && data.eligibleForClick && clickTarget && data.pointerPress.get() == clickTarget)
        Send<IPointerClickHandler>(data.pointerPress, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (data.dragging) Send<IEndDragHandler>(data.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

}  // namespace

void EventSystem::SetWorldPicker(WorldPicker picker) {
    S().picker = std::move(picker);
    S().pickerEngine = Engine::current();
}
void EventSystem::SetEnabled(bool on) {
    // Must come first: a later reset would set enabled back to true.
    CheckEngine();
    S().enabled = on;
    if (!on) S().pointers.clear();
}
bool EventSystem::enabled() { return S().enabled; }
float EventSystem::dragThreshold() { return S().dragThreshold; }
// Move squares the threshold, so without the clamp -5 would act like 5.
void EventSystem::SetDragThreshold(float pixels) { S().dragThreshold = pixels < 0 ? 0 : pixels; }

SceneObject* EventSystem::currentSelectedGameObject() {
    CheckEngine();
    return S().selected.get();
}
void EventSystem::SetSelectedGameObject(SceneObject* o) {
    CheckEngine();
    Select(o);
}

SceneObject* EventSystem::RaycastUi(glm::vec2 screen) {
    auto hits = ui_detail::RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front().object;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    CheckEngine();
    auto it = S().pointers.find(pointerId);
    // Without a press, a negative id uses the current mouse position, so hovering counts; an
    // unpressed finger gives false.
    glm::vec2 pos = it != S().pointers.end() ? it->second.data.position : Input::mousePosition();
    if (it == S().pointers.end() && pointerId >= 0) return false;
    return RaycastUi(pos) != nullptr;
}

// Mouse-wheel steps go to the first scroll handler under the mouse (UI or world).
static void SendWheel(glm::vec2 position, glm::vec2 steps) {
    bool overUi = false;
    SceneObject* target = FindHandler<IScrollHandler>(HitAt(position, overUi));
    if (!target) return;
    PointerEventData e;
    e.pointerId = -1;
    e.position = position;
    e.delta = steps;
    e.overUi = overUi;
    e.hitObject = Handle<SceneObject>(target);
    Send<IScrollHandler>(e.hitObject, [&](IScrollHandler& h) { h.OnScroll(e); });
}

void EventSystem::Process() {
    CheckEngine();
    State& s = S();
    if (!s.enabled) return;
    const InputSnapshot& in = Input::snapshot();
    bool touchActive = !in.touches.empty();
    // Fingers tracked from earlier frames keep the mouse out even when this frame lists no
    // touches.
    for (auto& [id, p] : s.pointers)
        if (id >= 0) touchActive = true;
    for (const Touch& t : in.touches) {
        switch (t.phase) {
            case TouchPhase::Began:
                // A second Began under a live id first closes the old press, with up and end-drag
                // but no click.
                if (s.pointers.count(t.fingerId)) Release(t.fingerId, t.position, true);
                Press(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
            // Resting fingers go through Move too, so delta returns to 0 and a running drag gets
            // OnDrag every frame.
            case TouchPhase::Stationary: Move(t.fingerId, t.position); break;
            case TouchPhase::Ended: Release(t.fingerId, t.position, false); break;
            case TouchPhase::Canceled: Release(t.fingerId, t.position, true); break;
        }
    }
    if (touchActive) return;
    glm::vec2 m = in.mousePosition;
    if (in.mouseScrollDelta.x != 0.0f || in.mouseScrollDelta.y != 0.0f) SendWheel(m, in.mouseScrollDelta);
    if (in.mouseDown[0]) {
        if (s.pointers.count(-1)) Release(-1, m, true);
        Press(-1, m);
        if (in.mouseUp[0]) Release(-1, m, false);   // press and release within one frame
    } else if (in.mouseUp[0]) {
        Release(-1, m, false);
    } else if (in.mouseHeld[0]) {
        Move(-1, m);
    }
}

}  // namespace nf
