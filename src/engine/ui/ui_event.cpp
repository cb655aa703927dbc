/*
 * Reads and writes scene-bound listener calls as JSON, finds the object each call aims at and runs
 * its operation there. When an event fires, the target comes from its handle list or else from
 * ResolveCallTarget. RunPersistentCall then walks that object's components, has BuildArg shape the
 * argument to the kind each one registered, and invokes the operation. Bad targets, names or
 * arguments end in a log entry rather than an exception; only parsing throws.
 */
#include "engine/ui/ui_event.hpp"

#include <cmath>

#include "engine/anim/named_ops.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"

namespace nf {

void to_json(nlohmann::json& j, const PersistentCall& c) {
    j = nlohmann::json{{"target", c.target}, {"component", c.component}, {"method", c.method}, {"arg", c.arg},
                       {"enabled", c.enabled}};
    // Left out when empty; reading gives an empty string for a missing key, so the round trip
    // holds.
    if (!c.argKind.empty()) j["argKind"] = c.argKind;
}

void from_json(const nlohmann::json& j, PersistentCall& c) {
    if (!j.is_object()) throw std::runtime_error("a listener must be an object");
    // Start from defaults, so a key missing from the JSON cannot leave a value from an earlier
    // read in `c`. Except for "method", a key of the wrong type is skipped the same way.
    c = PersistentCall{};
    if (auto it = j.find("target"); it != j.end() && it->is_string()) c.target = it->get<std::string>();
    if (auto it = j.find("component"); it != j.end() && it->is_string()) c.component = it->get<std::string>();
    if (auto it = j.find("method"); it != j.end() && it->is_string()) c.method = it->get<std::string>();
    else throw std::runtime_error("a listener needs a \"method\"");
    if (auto it = j.find("arg"); it != j.end()) c.arg = *it;
    if (auto it = j.find("argKind"); it != j.end() && it->is_string()) c.argKind = it->get<std::string>();
    if (auto it = j.find("enabled"); it != j.end() && it->is_boolean()) c.enabled = it->get<bool>();
}

namespace detail {
namespace {

// The argument for an operation that takes `want`.
bool BuildArg(const PersistentCall& call, OpArg::Kind want, const OpArg& eventArg, OpArg& out) {
    // Returns false only when the listener's fixed argument cannot become `want`. A null argument
    // always returns true, even if the event's value does not fit.
    out = {};
    out.kind = want;
    const auto& a = call.arg;
    if (want == OpArg::Kind::None) return true;
    if (a.is_null()) {
        // Dynamic: the event's own value, converted between numbers where that is lossless enough.
        if (eventArg.kind == want) {
            out = eventArg;
            return true;
        }
        // A toggle's true arrives as Int 1 and reaches a Float operation as 1.0. There is no
        // conversion from Float to Int here.
        if (want == OpArg::Kind::Float && eventArg.kind == OpArg::Kind::Int) {
            out.floatValue = static_cast<float>(eventArg.intValue);
            return true;
        }
        out.kind = OpArg::Kind::None;  // leave it to NamedOperations to refuse
        return true;
    }
    switch (want) {
        case OpArg::Kind::Int:
            // Numbers are rounded, not cut off: 2.5 gives 3 and -2.5 gives -3.
            if (a.is_boolean()) out.intValue = a.get<bool>() ? 1 : 0;
            else if (a.is_number()) out.intValue = static_cast<int>(std::lround(a.get<double>()));
            else return false;
            return true;
        case OpArg::Kind::Float:
            if (!a.is_number()) return false;
            out.floatValue = a.get<float>();
            return true;
        default:
            // Text, Object and Asset all travel in `text`. A value that isn't a string is passed
            // as its JSON form, so 5 becomes "5".
            if (a.is_string()) out.text = a.get<std::string>();
            else out.text = a.dump();
            return true;
    }
}

SceneObject* FindFromRoots(std::string_view path) {
    // "Canvas/GameUI" splits into root "Canvas" and child path "GameUI". If roots share a name,
    // the search moves on to the next one when the child path isn't found below the first.
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (SceneObject* root : SceneRoots())
        if (root->name == first) {
            SceneObject* t = slash == std::string_view::npos ? root : root->FindChild(path.substr(slash + 1));
            if (t) return t;
        }
    return nullptr;
}

}  // namespace

SceneObject* ResolveCallTarget(const std::string& path, SceneObject* owner) {
    if (path.empty() || path == ".") return owner;
    if (SceneObject* t = FindFromRoots(path)) return t;
    // Climbs from the owner itself, so the nearest match wins. With a null owner the loop is
    // skipped and the result is null.
    for (SceneObject* a = owner; a; a = a->parent()) {
        if (a->name == path) return a;
        if (SceneObject* t = a->FindChild(path)) return t;
    }
    return nullptr;
}

void RunPersistentCall(const PersistentCall& call, SceneObject* target, const OpArg& eventArg) {
    if (!target || target->isDestroyed()) {
        Debug::LogWarning("UI listener " + call.method + ": no target at \"" + call.target + "\"");
        return;
    }
    if (call.component == "SceneObject" || call.component == "GameObject") {
        if (call.method == "SetActive") {
            // A boolean or number in the listener beats the event's value. With neither a usable
            // argument nor an Int event, the object is switched off.
            bool on = eventArg.kind == OpArg::Kind::Int ? eventArg.intValue != 0 : false;
            if (call.arg.is_boolean()) on = call.arg.get<bool>();
            else if (call.arg.is_number()) on = call.arg.get<double>() != 0.0;
            target->SetActive(on);
        } else {
            Debug::LogError("UI listener: unknown scene object operation " + call.method);
        }
        return;
    }
    // Checked before the walk so that a name no type registered is logged as an error, while a
    // known operation this target lacks gets only the warning at the end.
    if (!NamedOperations<Component>::Has(call.method)) {
        Debug::LogError("UI listener: no operation named " + call.method);
        return;
    }
    int called = 0;
    for (Component* c : target->components()) {
        if (!call.component.empty() && c->type().name != call.component) continue;
        // The argument kind is the one this component's type registered for the name.
        if (NamedOperations<Component>::Offers(*c, call.method)) {
            OpArg::Kind want = NamedOperations<Component>::KindOf(*c, call.method);
            // Object and Asset arguments are stored as plain text, so `argKind` has to override
            // the registered kind for them.
            if (call.argKind == "object") want = OpArg::Kind::Object;
            else if (call.argKind == "asset") want = OpArg::Kind::Asset;
            OpArg arg;
            if (!BuildArg(call, want, eventArg, arg)) {
                Debug::LogError("UI listener " + call.method + ": the argument does not fit");
                // Ends the whole call, so later components are not offered the operation either.
                return;
            }
            called += NamedOperations<Component>::Invoke(*c, call.method, arg);
        }
        // A named component stops the walk at the first one of that type, whether or not it
        // offered the operation. An empty name goes on through the rest.
        if (!call.component.empty()) break;
    }
    if (called == 0)
        Debug::LogWarning("UI listener " + call.method + ": nothing on \"" + target->path() + "\" takes it");
}

}  // namespace detail

void VisitEventCalls(FieldVisitor& v, const std::string& name, std::vector<PersistentCall>& calls,
                     std::vector<Handle<SceneObject>>& targets) {
    v.field(name, calls);
    v.field(name + "Targets", targets);
}

}  // namespace nf
