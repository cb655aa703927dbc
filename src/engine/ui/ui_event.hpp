#pragma once
// Widget events (a button's onClick, a slider's onValueChanged, ...).
//
// Two kinds of listeners:
//   - scene-bound calls, read from scene and template files: each names a target object, a
//     component type on it and a named operation (NamedOperations<Component>) with at most
//     one argument. A call can be switched off ("enabled": false) in the file or at run time.
//     In files:
//       "onClick": [ {"target": "Canvas/GameUI", "component": "GameUI",
//                     "method": "OnPauseButtonClick", "arg": null, "enabled": true} ],
//     "target" is found when the event fires: "" is the widget's own object; otherwise a
//     path from the scene roots (inactive objects included), else a path below the nearest
//     ancestor of the widget that has it (or an ancestor of that name), so calls inside a
//     template reach the copy's own objects. For an exact reference use the handle list
//     "onClickTargets" (same index as the calls; a set entry wins over the text path and is
//     remapped by Instantiate like any reference). "component" may be empty: then every
//     component of the target is offered the operation. "arg" is null, a number or a text
//     ("argKind": "object" / "asset" passes the text as such a path). When "arg" is null and
//     the event carries a value (a slider's float, a toggle's bool, an input field's text),
//     the value is passed to an operation that takes that kind. The special component
//     "SceneObject" with method "SetActive" (arg 0/1 or the event's bool) switches the target.
//   - run-time listeners: AddListener / RemoveListener / RemoveAllListeners. RemoveAllListeners
//     leaves the scene-bound calls alone.
// Invoke runs the enabled scene-bound calls in file order, then the run-time listeners in the
// order they were added; listeners added or removed during an Invoke take effect next time.
// Copies of a widget (Instantiate) keep the scene-bound calls, not the run-time listeners.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animator_model.hpp"
#include "engine/core/handle.hpp"

namespace nf {

class SceneObject;

struct PersistentCall {
    std::string target;      // object path (resolved when the file is read)
    std::string component;   // registered component type name; empty: any component
    std::string method;      // named operation
    nlohmann::json arg;      // null, number or text
    std::string argKind;     // "", "int", "float", "text", "object", "asset"
    bool enabled = true;
};

void to_json(nlohmann::json& j, const PersistentCall& c);
void from_json(const nlohmann::json& j, PersistentCall& c);

namespace detail {
// Runs one scene-bound call; `eventArg` is the event's own value (kind None when it has none).
void RunPersistentCall(const PersistentCall& call, SceneObject* target, const OpArg& eventArg);
SceneObject* ResolveCallTarget(const std::string& path, SceneObject* owner);

inline OpArg EventArg() { return {}; }
inline OpArg EventArg(bool b) { OpArg a; a.kind = OpArg::Kind::Int; a.intValue = b ? 1 : 0; return a; }
inline OpArg EventArg(int i) { OpArg a; a.kind = OpArg::Kind::Int; a.intValue = i; return a; }
inline OpArg EventArg(float f) { OpArg a; a.kind = OpArg::Kind::Float; a.floatValue = f; return a; }
inline OpArg EventArg(const std::string& s) { OpArg a; a.kind = OpArg::Kind::Text; a.text = s; return a; }
template <class T> OpArg EventArg(const T&) { return {}; }
}  // namespace detail

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent& o) : calls(o.calls), targets(o.targets) {}
    UiEvent& operator=(const UiEvent& o) {
        calls = o.calls;
        targets = o.targets;
        return *this;
    }

    // Returns an id for RemoveListener.
    int AddListener(Listener fn) {
        int id = nextId_++;
        listeners_.push_back({id, std::move(fn)});
        return id;
    }
    void RemoveListener(int id) { std::erase_if(listeners_, [id](const auto& l) { return l.first == id; }); }
    // Run-time listeners only; scene-bound calls stay.
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    int persistentCount() const { return static_cast<int>(calls.size()); }
    void SetPersistentListenerState(int index, bool enabled) {
        if (index >= 0 && index < persistentCount()) calls[index].enabled = enabled;
    }

    void Invoke(Args... args) {
        OpArg eventArg = eventArgOf(args...);
        // Copies: a listener may change the lists (or destroy the widget) while they run.
        auto callsCopy = calls;
        auto targetsCopy = targets;
        Handle<SceneObject> ownerCopy = owner;
        auto copy = listeners_;
        for (size_t i = 0; i < callsCopy.size(); ++i) {
            if (!callsCopy[i].enabled) continue;
            SceneObject* t = i < targetsCopy.size() ? targetsCopy[i].get() : nullptr;
            if (!t) t = detail::ResolveCallTarget(callsCopy[i].target, ownerCopy.get());
            detail::RunPersistentCall(callsCopy[i], t, eventArg);
        }
        for (auto& l : copy)
            if (l.second) l.second(args...);
    }

    // Scene-bound calls and their resolved targets (same index). Fields of the widget.
    std::vector<PersistentCall> calls;
    std::vector<Handle<SceneObject>> targets;
    // The widget's object (set by the widget in Awake): the base of relative target paths.
    Handle<SceneObject> owner;

private:
    static OpArg eventArgOf() { return {}; }
    template <class A>
    static OpArg eventArgOf(const A& a) { return detail::EventArg(a); }
    template <class A, class B, class... R>
    static OpArg eventArgOf(const A&, const B&, const R&...) { return {}; }

    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

// Visits an event as the field `name` (its calls) plus `name + "Targets"` (optional exact
// targets by index).
class FieldVisitor;
void VisitEventCalls(FieldVisitor& v, const std::string& name, std::vector<PersistentCall>& calls,
                     std::vector<Handle<SceneObject>>& targets);
template <class... A>
void VisitEvent(FieldVisitor& v, const std::string& name, UiEvent<A...>& e) {
    VisitEventCalls(v, name, e.calls, e.targets);
}

}  // namespace nf
