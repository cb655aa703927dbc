/*
 * Parses clips and controllers from JSON and runs the state machine that decides which clip plays
 * and at what time. The parsers log most malformed entries and skip them, and they sort keys and
 * events by time, which the sampling code and the event order rely on. AnimatorPlayback holds a
 * controller, a live value for each parameter name and the current state with its clip time.
 * SetController must come first; Step then advances the clip, reports the events passed to a sink,
 * and takes at most one transition. It touches no scene object: the caller reads clip and time
 * back and applies the pose.
 */
#include "engine/anim/animator_model.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace nf {

// Linear interpolation between the two keys around t, holding the first and last values outside
// the range. Keys must be sorted by time. No keys gives 0.
float FloatCurve::Sample(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. The two checks above ensure that it is neither the first
    // key nor past the end, so it - 1 exists. With keys (0, 0) and (2, 10) and t = 0.5, the result
    // is 0 + 10 * (0.5 / 2) = 2.5. Two inner keys at the same time make a jump: from that time on,
    // the later one counts.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float span = b.time - a.time;
    // In sorted keys b is later than a; the check keeps the division below from ever dividing by
    // zero.
    if (span <= 0.0f) return b.value;
    return a.value + (b.value - a.value) * ((t - a.time) / span);
}

// Sprites don't blend: the last key at or before t holds until the next one. Null before the first
// key or without keys. The result points into the clip, so it is valid only as long as the clip's
// list is.
const std::string* AnimationClip::SpriteAt(float t) const {
    const std::string* out = nullptr;
    for (const auto& k : sprites) {
        // The small tolerance lets a key count as reached when summed frame times fall just short
        // of it. Stopping at the first later key relies on the sort done at load.
        if (k.time <= t + 1e-6f)
            out = &k.sprite;
        else
            break;
    }
    return out;
}

// The first of several states with the same name wins. The pointer goes into the states vector, so
// it must not be held while states are being added.
const AnimState* AnimatorController::FindState(const std::string& n) const {
    for (const auto& s : states)
        if (s.name == n) return &s;
    return nullptr;
}

// Null entries are skipped; the controller keeps ownership of the clip returned.
const AnimationClip* AnimatorController::FindClip(const std::string& n) const {
    for (const auto& c : clips)
        if (c && c->name == n) return c.get();
    return nullptr;
}

bool AnimatorController::HasParameter(const std::string& n) const {
    for (const auto& p : parameters)
        if (p.name == n) return true;
    return false;
}

// ---------------------------------------------------------------------------------------
namespace {

// Logs at error level. Parsing goes on after it, with the bad entry skipped or a fallback used.
void warn(const std::string& source, const std::string& what) {
    Debug::LogError("animation: " + source + ": " + what);
}

// Without "arg" the event gets a default OpArg.
OpArg readArg(const nlohmann::json& e, const std::string& source) {
    OpArg a;
    if (!e.contains("arg")) return a;
    const auto& v = e["arg"];
    std::string kind = e.value("argKind", "");
    // Without "argKind" the JSON type decides: 3 is an int, 3.0 a float, "step" a text. Object and
    // asset arguments are strings as well, so they need the kind spelled out.
    if (kind.empty()) {
        if (v.is_number_integer()) kind = "int";
        else if (v.is_number()) kind = "float";
        else if (v.is_string()) kind = "text";
    }
    if (kind == "int" && v.is_number()) {
        a.kind = OpArg::Kind::Int;
        // An explicit "int" also takes a fractional number and cuts it off: 2.7 becomes 2.
        a.intValue = v.get<int>();
    } else if (kind == "float" && v.is_number()) {
        a.kind = OpArg::Kind::Float;
        a.floatValue = v.get<float>();
    } else if ((kind == "text" || kind == "object" || kind == "asset") && v.is_string()) {
        a.kind = kind == "text" ? OpArg::Kind::Text : kind == "object" ? OpArg::Kind::Object : OpArg::Kind::Asset;
        a.text = v.get<std::string>();
    } else {
        warn(source, "event argument of kind '" + kind + "' is not valid; the event is called without one");
    }
    return a;
}

}  // namespace

// Never returns null: input that isn't an object gives an empty clip.
std::shared_ptr<AnimationClip> AnimationClipFromJson(const nlohmann::json& j, const std::string& source) {
    auto clip = std::make_shared<AnimationClip>();
    if (!j.is_object()) {
        warn(source, "a clip must be an object");
        return clip;
    }
    clip->name = j.value("name", "");
    if (clip->name.empty()) warn(source, "clip without a name");
    // A negative length becomes 0, which the end of this function treats as not given.
    if (j.contains("length") && j["length"].is_number()) clip->length = std::max(0.0f, j["length"].get<float>());
    clip->loop = j.value("loop", false);
    if (j.contains("sprites") && j["sprites"].is_array()) {
        for (const auto& k : j["sprites"]) {
            if (!k.is_object() || !k.contains("t") || !k["t"].is_number() || !k.contains("sprite") ||
                !k["sprite"].is_string()) {
                warn(source, "clip '" + clip->name + "': sprite key needs 't' and 'sprite'");
                continue;
            }
            clip->sprites.push_back({k["t"].get<float>(), k["sprite"].get<std::string>()});
        }
        // SpriteAt stops at the first later key, so order is required. The stable sort keeps file
        // order among equal times, which makes the last one listed win.
        std::stable_sort(clip->sprites.begin(), clip->sprites.end(),
                         [](const SpriteKey& a, const SpriteKey& b) { return a.time < b.time; });
    }
    if (j.contains("curves") && j["curves"].is_array()) {
        for (const auto& c : j["curves"]) {
            if (!c.is_object() || !c.contains("property") || !c["property"].is_string()) {
                warn(source, "clip '" + clip->name + "': curve needs 'property'");
                continue;
            }
            FloatCurve curve;
            curve.path = c.value("path", "");
            curve.property = c["property"].get<std::string>();
            if (c.contains("keys") && c["keys"].is_array()) {
                for (const auto& k : c["keys"]) {
                    if (k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_number())
                        curve.keys.push_back({k[0].get<float>(), k[1].get<float>()});
                    else
                        warn(source, "clip '" + clip->name + "': curve key must be [time, value]");
                }
            }
            // Needed by the binary search in Sample, and by the length calculation below, which
            // takes the last key as the latest.
            std::stable_sort(curve.keys.begin(), curve.keys.end(),
                             [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
            // A curve left without keys is still added, and samples as 0.
            clip->curves.push_back(std::move(curve));
        }
    }
    if (j.contains("events") && j["events"].is_array()) {
        for (const auto& e : j["events"]) {
            if (!e.is_object() || !e.contains("function") || !e["function"].is_string()) {
                warn(source, "clip '" + clip->name + "': event needs 'function'");
                continue;
            }
            AnimationEvent ev;
            // An event without a numeric time belongs to the clip's start.
            ev.time = e.contains("t") && e["t"].is_number() ? e["t"].get<float>() : 0.0f;
            ev.function = e["function"].get<std::string>();
            ev.arg = readArg(e, source);
            clip->events.push_back(std::move(ev));
        }
        // Events are reported in list order, so this gives time order, with file order among those
        // at the same time.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    // A clip's length covers its last key when not given.
    if (clip->length <= 0.0f) {
        // With a last sprite key at 0.4, a last curve key at 0.5 and an event at 0.6, the length
        // becomes 0.6, so that event can still be reached. A clip with nothing in it stays at 0.
        float last = 0.0f;
        for (auto& k : clip->sprites) last = std::max(last, k.time);
        for (auto& c : clip->curves)
            if (!c.keys.empty()) last = std::max(last, c.keys.back().time);
        for (auto& e : clip->events) last = std::max(last, e.time);
        clip->length = last;
    }
    return clip;
}

// Sections are read in order of dependence: states are checked against clips, transitions and the
// default state against states. A name that doesn't resolve is logged here, once, instead of at
// each step.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j, const std::string& source) {
    auto c = std::make_shared<AnimatorController>();
    if (!j.is_object()) {
        warn(source, "an animator controller must be an object");
        return c;
    }
    c->name = j.value("name", source);
    if (j.contains("parameters") && j["parameters"].is_array()) {
        for (const auto& p : j["parameters"]) {
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
                warn(source, "parameter needs a 'name'");
                continue;
            }
            AnimParameter ap;
            ap.name = p["name"].get<std::string>();
            // A parameter without a type is a trigger; an unknown type drops the parameter.
            std::string type = p.value("type", "trigger");
            if (type == "trigger") ap.type = AnimParamType::Trigger;
            else if (type == "float") ap.type = AnimParamType::Float;
            else if (type == "bool") ap.type = AnimParamType::Bool;
            else if (type == "int") ap.type = AnimParamType::Int;
            else {
                warn(source, "parameter '" + ap.name + "': unknown type '" + type + "'");
                continue;
            }
            // A number fills both fields, since the type decides later which one is read: 2.5
            // gives float 2.5 and int 2.
            if (p.contains("default") && p["default"].is_number()) {
                ap.defaultFloat = p["default"].get<float>();
                ap.defaultInt = p["default"].get<int>();
            }
            if (p.contains("default") && p["default"].is_boolean()) ap.defaultBool = p["default"].get<bool>();
            c->parameters.push_back(std::move(ap));
        }
    }
    if (j.contains("clips") && j["clips"].is_array())
        for (const auto& cj : j["clips"]) c->clips.push_back(AnimationClipFromJson(cj, source));
    if (j.contains("states") && j["states"].is_array()) {
        for (const auto& s : j["states"]) {
            AnimState st;
            if (s.is_string()) {
                // The short form: a plain string names both the state and its clip.
                st.name = st.clip = s.get<std::string>();
            } else if (s.is_object() && s.contains("name") && s["name"].is_string()) {
                st.name = s["name"].get<std::string>();
                // The clip defaults to the one named like the state.
                st.clip = s.value("clip", st.name);
                if (s.contains("speed") && s["speed"].is_number()) st.speed = s["speed"].get<float>();
                st.speedParameter = s.value("speedParameter", "");
            } else {
                warn(source, "state needs a 'name'");
                continue;
            }
            // The state is kept even so; it can be entered and left by transitions, but has no
            // clip to advance.
            if (!c->FindClip(st.clip)) warn(source, "state '" + st.name + "': no clip named '" + st.clip + "'");
            c->states.push_back(std::move(st));
        }
    } else {
        // Without a state list every clip is a state.
        for (const auto& clip : c->clips) c->states.push_back({clip->name, clip->name, 1.0f, ""});
    }
    if (j.contains("transitions") && j["transitions"].is_array()) {
        for (const auto& t : j["transitions"]) {
            if (!t.is_object() || !t.contains("to") || !t["to"].is_string()) {
                warn(source, "transition needs 'to'");
                continue;
            }
            AnimTransition tr;
            // Without "from" the transition can leave any state.
            tr.from = t.value("from", "*");
            tr.to = t["to"].get<std::string>();
            if (t.contains("exitTime") && t["exitTime"].is_number()) tr.exitTime = t["exitTime"].get<float>();
            // "trigger" is shorthand for one If condition. It is joined with the "conditions"
            // list, and all of them must hold.
            if (t.contains("trigger") && t["trigger"].is_string())
                tr.conditions.push_back({t["trigger"].get<std::string>(), AnimCondition::Mode::If, 0.0f});
            if (t.contains("conditions") && t["conditions"].is_array()) {
                for (const auto& cj : t["conditions"]) {
                    if (!cj.is_object() || !cj.contains("parameter")) continue;
                    AnimCondition cond;
                    cond.parameter = cj.value("parameter", "");
                    std::string mode = cj.value("mode", "if");
                    static const std::map<std::string, AnimCondition::Mode> modes = {
                        {"if", AnimCondition::Mode::If},           {"ifnot", AnimCondition::Mode::IfNot},
                        {"greater", AnimCondition::Mode::Greater}, {"less", AnimCondition::Mode::Less},
                        {"equals", AnimCondition::Mode::Equals},   {"notequal", AnimCondition::Mode::NotEqual}};
                    auto it = modes.find(mode);
                    // An unknown mode drops this condition only; the transition itself is kept.
                    if (it == modes.end()) {
                        warn(source, "condition mode '" + mode + "' is unknown");
                        continue;
                    }
                    cond.mode = it->second;
                    if (cj.contains("threshold") && cj["threshold"].is_number())
                        cond.threshold = cj["threshold"].get<float>();
                    tr.conditions.push_back(cond);
                }
            }
            if (!c->FindState(tr.to)) warn(source, "transition to unknown state '" + tr.to + "'");
            c->transitions.push_back(std::move(tr));
        }
    }
    // The first state is the default when none is named, and again below when the named one
    // doesn't exist. It stays empty only if there are no states or the file gives an empty name.
    c->defaultState = j.value("defaultState", c->states.empty() ? std::string() : c->states.front().name);
    if (!c->defaultState.empty() && !c->FindState(c->defaultState)) {
        warn(source, "default state '" + c->defaultState + "' is unknown");
        c->defaultState = c->states.empty() ? std::string() : c->states.front().name;
    }
    return c;
}

// ---------------------------------------------------------------------------------------
void AnimatorPlayback::SetController(std::shared_ptr<const AnimatorController> controller) {
    // A full restart, also when given the same controller. clip_ points into the controller's
    // data, so it has to be cleared along with the old one. With a null controller the playback
    // stays empty and Step does nothing.
    controller_ = std::move(controller);
    values_.clear();
    state_.clear();
    clip_ = nullptr;
    clipTime_ = 0.0f;
    loopsDone_ = 0;
    stopped_ = false;
    if (!controller_) return;
    // Live values start from the defaults, before the first state is entered. For a repeated name
    // the last entry wins.
    for (const auto& p : controller_->parameters)
        values_[p.name] = Value{p.type, p.defaultFloat, p.defaultInt, p.defaultBool};
    // No sink is at hand here, so the events at time 0 wait for the first Step.
    if (!controller_->defaultState.empty()) enter(controller_->defaultState, 0.0f, nullptr);
}

// The setters change a value only if the name exists with exactly that type; otherwise the call is
// silently ignored. A trigger is kept in the same flag as a bool, and stays set until a transition
// that tests it is taken or ResetTrigger is called.
void AnimatorPlayback::SetTrigger(const std::string& name) {
    auto it = values_.find(name);
    if (it != values_.end() && it->second.type == AnimParamType::Trigger) it->second.b = true;
}
void AnimatorPlayback::ResetTrigger(const std::string& name) {
    auto it = values_.find(name);
    if (it != values_.end() && it->second.type == AnimParamType::Trigger) it->second.b = false;
}
void AnimatorPlayback::SetFloat(const std::string& name, float v) {
    auto it = values_.find(name);
    if (it != values_.end() && it->second.type == AnimParamType::Float) it->second.f = v;
}
void AnimatorPlayback::SetBool(const std::string& name, bool v) {
    auto it = values_.find(name);
    if (it != values_.end() && it->second.type == AnimParamType::Bool) it->second.b = v;
}
void AnimatorPlayback::SetInteger(const std::string& name, int v) {
    auto it = values_.find(name);
    if (it != values_.end() && it->second.type == AnimParamType::Int) it->second.i = v;
}
// An unknown name or another type reads as 0; ints are not converted.
float AnimatorPlayback::GetFloat(const std::string& name) const {
    auto it = values_.find(name);
    return it != values_.end() && it->second.type == AnimParamType::Float ? it->second.f : 0.0f;
}
// Triggers can be read here too, which shows whether one is still waiting to be used.
bool AnimatorPlayback::GetBool(const std::string& name) const {
    auto it = values_.find(name);
    return it != values_.end() && (it->second.type == AnimParamType::Bool || it->second.type == AnimParamType::Trigger)
               ? it->second.b
               : false;
}
int AnimatorPlayback::GetInteger(const std::string& name) const {
    auto it = values_.find(name);
    return it != values_.end() && it->second.type == AnimParamType::Int ? it->second.i : 0;
}
bool AnimatorPlayback::HasParameter(const std::string& name) const { return values_.count(name) > 0; }

// The state's own speed times its speed parameter: 1.5 with a parameter at 2 gives 3. A parameter
// that is missing or not a float reads as 0 and holds the clip still. The playback's overall speed
// is not included; Step multiplies that in.
float AnimatorPlayback::CurrentStateSpeed() const {
    if (!controller_) return 0.0f;
    const AnimState* s = controller_->FindState(state_);
    if (!s) return 0.0f;
    float sp = s->speed;
    if (!s->speedParameter.empty()) sp *= GetFloat(s->speedParameter);
    return sp;
}

float AnimatorPlayback::normalizedTime() const {
    // Without a clip, or with one of zero length, there is nothing to divide by; the state counts
    // as at least one full pass, so an exit time of up to 1 is met at once.
    if (!clip_ || clip_->length <= 0.0f) return static_cast<float>(loopsDone_) + 1.0f;
    // Two finished loops and 0.25 s into a clip of 0.5 s give 2.5.
    return static_cast<float>(loopsDone_) + clipTime_ / clip_->length;
}

// Makes a state current and resets its clock. An unknown name changes nothing. It also clears
// stopped_, so entering a state resumes a stopped playback.
void AnimatorPlayback::enter(const std::string& state, float clipTime, const EventSink* sink) {
    const AnimState* s = controller_ ? controller_->FindState(state) : nullptr;
    if (!s) return;
    state_ = s->name;
    clip_ = controller_->FindClip(s->clip);
    // A start time outside the clip is pulled to its nearest end.
    clipTime_ = clip_ ? std::clamp(clipTime, 0.0f, clip_->length) : 0.0f;
    loopsDone_ = 0;
    stopped_ = false;
    // Only a start at time 0 owes the events placed there; entering further in skips them. With a
    // sink they fire now, within the running Step; without one the flag leaves them to the next
    // Step.
    pendingStartEvents_ = clipTime_ <= 0.0f;
    if (sink && pendingStartEvents_) {
        pendingStartEvents_ = false;
        fireEvents(0.0f, 0.0f, *sink, true);
    }
}

bool AnimatorPlayback::Play(const std::string& state, float normalizedTime) {
    if (!controller_ || !controller_->FindState(state)) {
        Debug::LogWarning("Animator: state '" + state + "' not found");
        return false;
    }
    // A negative time means "just play it": the current state resumes where it is, any other
    // starts at 0. A time of 0 or more always enters the state anew, even if it is the current
    // one.
    if (normalizedTime < 0.0f) {
        if (state == state_) {
            stopped_ = false;
            return true;
        }
        normalizedTime = 0.0f;
    }
    const AnimState* s = controller_->FindState(state);
    const AnimationClip* clip = controller_->FindClip(s->clip);
    float len = clip ? clip->length : 0.0f;
    // Only the fraction of a looping clip's time matters: 2.25 on a 0.8 s clip starts at 0.25 *
    // 0.8 = 0.2 s, and the whole loops are not counted.
    float frac = normalizedTime - std::floor(normalizedTime);
    // A one-shot, or a state without a clip, can't wrap round, so 1 or more means its end.
    if (normalizedTime >= 1.0f && !(clip && clip->loop)) frac = 1.0f;
    enter(state, frac * len, nullptr);
    return true;
}

// All conditions must hold. An empty list holds, which is how transitions with only an exit time
// pass. A condition on an unknown parameter never holds.
bool AnimatorPlayback::conditionsHold(const AnimTransition& t) const {
    for (const auto& c : t.conditions) {
        auto it = values_.find(c.parameter);
        if (it == values_.end()) return false;
        const Value& v = it->second;
        // If and IfNot test the flag shared by bools and triggers; the other modes compare this
        // number, with ints converted to float.
        float num = v.type == AnimParamType::Float ? v.f : static_cast<float>(v.i);
        switch (c.mode) {
            case AnimCondition::Mode::If: if (!v.b) return false; break;
            case AnimCondition::Mode::IfNot: if (v.b) return false; break;
            case AnimCondition::Mode::Greater: if (!(num > c.threshold)) return false; break;
            case AnimCondition::Mode::Less: if (!(num < c.threshold)) return false; break;
            case AnimCondition::Mode::Equals: if (num != c.threshold) return false; break;
            case AnimCondition::Mode::NotEqual: if (num == c.threshold) return false; break;
        }
    }
    return true;
}

// Reports events in (from, to], or [from, to] with includeFrom. Steps that follow on from each
// other thus report an event on their border once: at 0.5, it belongs to the step ending there,
// not the one starting there. The sink is called while the clip's list is being walked, so it must
// not replace the controller.
void AnimatorPlayback::fireEvents(float from, float to, const EventSink& sink, bool includeFrom) {
    if (!clip_) return;
    for (const auto& e : clip_->events) {
        bool after = includeFrom ? e.time >= from : e.time > from;
        if (after && e.time <= to) sink(e);
    }
}

void AnimatorPlayback::Step(float dt, const EventSink& sink) {
    if (!controller_ || state_.empty()) return;
    // Events owed from an entry made outside Step come first, and also when the playback is
    // stopped or dt is 0.
    if (pendingStartEvents_) {
        pendingStartEvents_ = false;
        fireEvents(0.0f, 0.0f, sink, true);
    }
    if (!stopped_ && clip_) {
        // For example, dt 0.1 at overall speed 2 and state speed 1.5 moves the clip by 0.3 s. A
        // result of zero or below leaves the time as it is; clips don't play backwards.
        float advance = dt * speed * CurrentStateSpeed();
        if (advance > 0.0f) {
            float len = clip_->length;
            float from = clipTime_;
            float to = from + advance;
            if (len <= 0.0f) {
                clipTime_ = 0.0f;
                // A clip of zero length is over as soon as time moves, which lets the return to
                // the default state below work for it.
                loopsDone_ = 1;
            } else if (clip_->loop) {
                // Fire events of every loop passed.
                while (to > len) {
                    // With length 0.5, time 0.4 and an advance of 0.7, to goes 1.1, 0.6, 0.1: two
                    // loops are counted, and the time ends at 0.1. Events at 0 are fired apart
                    // after each wrap, because the next range leaves out its start.
                    fireEvents(from, len, sink, false);
                    to -= len;
                    from = 0.0f;
                    ++loopsDone_;
                    fireEvents(0.0f, 0.0f, sink, true);
                }
                fireEvents(from, to, sink, false);
                clipTime_ = to;
            } else {
                // Stops at the end, so no event is looked for past it and the last frame is held.
                float end = std::min(to, len);
                fireEvents(from, end, sink, false);
                clipTime_ = end;
                if (to >= len) {
                    loopsDone_ = 1;
                    clipTime_ = len;
                }
            }
        }
    }
    // Transitions: "any state" ones first, then the current state's, in list order.
    for (int pass = 0; pass < 2; ++pass) {
        // This runs even when time hasn't moved, so a trigger works on a stopped playback or with
        // dt 0.
        for (const auto& t : controller_->transitions) {
            bool any = t.from.empty() || t.from == "*";
            if ((pass == 0) != any) continue;
            if (!any && t.from != state_) continue;
            // The exit time is counted in clip lengths, whole loops included: 1.5 on a looping
            // clip means halfway through the second pass.
            if (t.exitTime && normalizedTime() < *t.exitTime) continue;
            if (t.conditions.empty() && !t.exitTime) continue;  // would fire every step
            if (!conditionsHold(t)) continue;
            // Uses up the triggers this transition tested, so that one SetTrigger causes one
            // change. ResetTrigger ignores other types, so bools and numbers keep their values.
            for (const auto& c : t.conditions) ResetTrigger(c.parameter);
            // The new state starts at 0, without the time left over from this step, and its events
            // at 0 reach the same sink. Returning right after limits a step to one transition, so
            // chained ones take a step each, and skips the fallback below.
            enter(t.to, 0.0f, &sink);
            return;
        }
    }
    // A one-shot clip that ended goes back to the default state.
    if (clip_ && !clip_->loop && loopsDone_ >= 1 && state_ != controller_->defaultState &&
        !controller_->defaultState.empty())
        enter(controller_->defaultState, 0.0f, &sink);
}

}  // namespace nf
