/*
 * Turns clip data into changes on scene objects and calls on their components. Animator hands its
 * timing and state choice to an AnimatorPlayback, while Animation keeps its own clock over a
 * single clip. Both end a step the same way: events are collected while time advances, applyPose
 * writes the sprite frame and curves, and dispatchEvents runs the handlers last, because those may
 * play another clip or destroy the component. Animator methods that read or change the playback
 * first call sync (Rebind sets it up directly), so a changed controller field takes effect before
 * anything else. The JSON loaders at the top fill in names and referenced clips before the model
 * code parses the data.
 */
#include "engine/anim/animator.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/json/json_file.hpp"
#include "engine/store/files.hpp"

namespace nf {

namespace {

// Shared empty lists, so that the accessors returning a const reference have something that
// outlives the call when no controller is set.
const std::vector<AnimParameter> kNoParameters;
const std::vector<std::shared_ptr<AnimationClip>> kNoClips;

// On an unknown axis this still returns a reference, to x, so the caller's assignment always has a
// target. Callers therefore pass a local copy and write it back only when ok is true.
float& axisOf(glm::vec3& v, char axis, bool& ok) {
    ok = true;
    switch (axis) {
        case 'x': return v.x;
        case 'y': return v.y;
        case 'z': return v.z;
        default: ok = false; return v.x;
    }
}

// Writes one curve value. False when the property is not one the animator knows.
bool applyProperty(SceneObject* o, const std::string& property, float value) {
    // Splits at the first dot. The axis counts only when exactly one character follows it:
    // "localPosition.x" gives group "localPosition" and axis 'x', while "localPosition" or
    // "localPosition.xy" leaves the axis at '\0', which the vector groups below refuse.
    auto dot = property.find('.');
    std::string group = dot == std::string::npos ? property : property.substr(0, dot);
    char axis = dot != std::string::npos && dot + 2 == property.size() ? property[dot + 1] : '\0';
    Transform* t = o->transform();
    bool ok = false;
    if (group == "localPosition" || group == "position") {
        // Reads the whole vector, changes one component and writes it back, so separate curves for
        // x, y and z on the same object add up instead of overwriting each other.
        glm::vec3 v = group == "position" ? t->position() : t->localPosition();
        axisOf(v, axis, ok) = value;
        if (ok) group == "position" ? t->SetPosition(v) : t->SetLocalPosition(v);
        return ok;
    }
    if (group == "localScale") {
        glm::vec3 v = t->localScale();
        axisOf(v, axis, ok) = value;
        if (ok) t->SetLocalScale(v);
        return ok;
    }
    if (group == "localEulerAngles" || group == "localEulerAnglesRaw") {
        glm::vec3 v = t->localEulerAngles();
        axisOf(v, axis, ok) = value;
        if (ok) t->SetLocalEulerAngles(v);
        return ok;
    }
    if (group == "anchoredPosition" || group == "sizeDelta") {
        RectTransform* rt = o->rectTransform();
        // An object without a RectTransform counts as unsupported here, so the caller warns,
        // unlike a colour curve with no colour target.
        if (!rt || (axis != 'x' && axis != 'y')) return false;
        // A reference into the RectTransform: the assignment below changes the field directly,
        // with no setter call.
        glm::vec2& v = group == "anchoredPosition" ? rt->anchoredPosition : rt->sizeDelta;
        (axis == 'x' ? v.x : v.y) = value;
        return true;
    }
    if (group == "color") {
        if (axis != 'r' && axis != 'g' && axis != 'b' && axis != 'a') return false;
        if (auto* c = o->GetComponent<IColorTarget>()) {
            Color col = c->GetColor();
            (axis == 'r' ? col.r : axis == 'g' ? col.g : axis == 'b' ? col.b : col.a) = value;
            c->SetColor(col);
        }
        return true;  // a known property; the object may simply have nothing coloured
    }
    if (property == "active" || property == "isActive") {
        // Curves are interpolated, so a switch needs a threshold: 0.5 is still off, 0.51 is on.
        bool on = value > 0.5f;
        // SetActive is called only on a real change, not on each step the curve is sampled.
        if (o->activeSelf() != on) o->SetActive(on);
        return true;
    }
    return false;
}

// The pose of clip at time t on the object of `self` (sprite frame and curves).
void applyPose(Component& self, const AnimationClip& clip, float t, std::string& lastSprite, bool& warned) {
    SceneObject* root = self.gameObject();
    if (!root) return;
    if (!clip.sprites.empty()) {
        // Null before the first sprite key; the object then keeps the sprite it has.
        const std::string* s = clip.SpriteAt(t);
        // lastSprite holds the name applied last, so a sprite set by other code stays until the
        // clip reaches a different frame. Callers clear it to force the next frame to be written.
        if (s && *s != lastSprite) {
            lastSprite = *s;
            if (auto* target = root->GetComponent<ISpriteFrameTarget>()) target->SetSpriteByName(*s);
        }
    }
    for (const auto& curve : clip.curves) {
        // An empty path means the animated object itself. A child that isn't found is skipped
        // without a warning.
        SceneObject* o = curve.path.empty() ? root : root->FindChild(curve.path);
        if (!o) continue;
        // applyProperty stands first in the condition so that curves are still written once the
        // warning has been given. The flag belongs to the component and covers all its clips.
        if (!applyProperty(o, curve.property, curve.Sample(t)) && !warned) {
            warned = true;
            Debug::LogWarning("Animator on \"" + root->name + "\": clip '" + clip.name + "' animates '" +
                              curve.property + "', which is not supported");
        }
    }
}

// Sends each event to every component of self's object. Stops when self is destroyed.
void dispatchEvents(Component& self, const std::vector<AnimationEvent>& events) {
    if (events.empty()) return;
    // A handler may destroy this component, so it is watched through a handle and checked again
    // before each event.
    Handle<Component> me(&self);
    for (const auto& e : events) {
        if (!me) return;
        SceneObject* o = self.gameObject();
        // The components are copied into handles before any handler runs, since a handler may add
        // or remove components while the loop is under way. Those gone by their turn are skipped.
        std::vector<Handle<Component>> targets;
        for (Component* c : o->components()) targets.emplace_back(c);
        int called = 0;
        for (auto& h : targets) {
            Component* c = h.get();
            if (!c) continue;
            // An exception is logged and ends only this one call; the other components and later
            // events still get their turn.
            try {
                called += AnimationEvents::Invoke(*c, e.function, e.arg);
            } catch (const std::exception& ex) {
                Debug::LogError("Animation event " + e.function + " on \"" + o->name + "\" failed: " + ex.what());
            }
        }
        if (called == 0 && me)
            Debug::LogWarning("Animation event " + e.function + " on \"" + o->name + "\" has no receiver");
    }
}

// Controller files may list clips by the logical path of a clip file; those are read in.
std::shared_ptr<AnimatorController> loadController(const std::filesystem::path& file, const std::string& logical) {
    std::string error;
    auto parsed = nf::json::ReadJsonFile(file, logical, &error);
    if (!parsed) {
        Debug::LogError("animation: " + error);
        return nullptr;
    }
    nlohmann::json& j = *parsed;
    if (j.is_object() && j.contains("clips") && j["clips"].is_array()) {
        nlohmann::json clips = nlohmann::json::array();
        // Builds a new list in the same order: inline entries are copied as they are, strings are
        // replaced by the content of the file they name. A clip that can't be read is logged and
        // left out, and the rest of the controller still loads.
        for (auto& c : j["clips"]) {
            if (!c.is_string()) {
                clips.push_back(c);
                continue;
            }
            std::string path = c.get<std::string>();
            auto f = Resources::Locate(path, {".json"});
            std::string clipError = path + ": no such file";
            auto read = f ? nf::json::ReadJsonFile(*f, path, &clipError) : std::nullopt;
            if (!read || !read->is_object()) {
                Debug::LogError("animation: " + logical + ": clip \"" + path + "\" is missing or malformed (" +
                                (read ? path + ": expected an object" : clipError) + ")");
                continue;
            }
            nlohmann::json cj = std::move(*read);
            // States refer to clips by name, so a clip file without one takes the last part of its
            // path: "Clips/Hero/Run" becomes "Run".
            if (!cj.contains("name")) cj["name"] = std::filesystem::path(path).filename().string();
            clips.push_back(std::move(cj));
        }
        j["clips"] = std::move(clips);
    }
    // Must come before FromJson, which would otherwise fall back to the logical path as the name.
    if (j.is_object() && !j.contains("name")) j["name"] = file.stem().string();
    return AnimatorController::FromJson(j, logical);
}

std::shared_ptr<AnimationClip> loadClip(const std::filesystem::path& file, const std::string& logical) {
    std::string error;
    auto parsed = nf::json::ReadJsonFile(file, logical, &error);
    if (!parsed) {
        Debug::LogError("animation: " + error);
        return nullptr;
    }
    nlohmann::json& j = *parsed;
    // Animation finds clips by name, and the parser logs an error for a clip without one, so the
    // file's stem fills the gap.
    if (j.is_object() && !j.contains("name")) j["name"] = file.stem().string();
    return AnimationClipFromJson(j, logical);
}

}  // namespace

// ---------------------------------------------------------------------------------------
void Animator::sync() const {
    // Compares the field's pointer with the one the playback was last set up with. It is const,
    // with mutable members, so that getters can call it too. An unchanged pointer costs one
    // comparison and keeps the running state.
    const auto& c = controller.shared();
    if (c.get() == bound_) return;
    bound_ = c.get();
    playback_.SetController(c);
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> c) {
    controller.Set(std::move(c));
    bound_ = reinterpret_cast<const void*>(1);  // force a fresh start even for the same controller
    // Without this, a new controller starting on the same sprite name as before would not write
    // its first frame.
    lastSprite_.clear();
    sync();
}

// Sets up the playback even if the controller is unchanged, which resets state and parameters.
// bound_ is updated as well, so the next sync doesn't start it over a second time.
void Animator::Rebind() {
    playback_.SetController(controller.shared());
    bound_ = controller.get();
    lastSprite_.clear();
}

bool Animator::HasParameter(const std::string& name) const {
    sync();
    return playback_.HasParameter(name);
}

// Reads the controller itself, so the entries carry default values; live values come from
// GetFloat, GetBool and GetInteger.
const std::vector<AnimParameter>& Animator::parameters() const {
    const auto& c = controller.shared();
    return c ? c->parameters : kNoParameters;
}

const std::vector<std::shared_ptr<AnimationClip>>& Animator::animationClips() const {
    const auto& c = controller.shared();
    return c ? c->clips : kNoClips;
}

bool Animator::Play(const std::string& state, int layer, float normalizedTime) {
    sync();
    // Any layer of 0 or below means the single layer there is.
    if (layer > 0) {
        Debug::LogWarning("Animator: layer " + std::to_string(layer) + " does not exist");
        return false;
    }
    return playback_.Play(state, normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    sync();
    AnimatorStateInfo info;
    // With another layer or no controller, the default info is returned: empty name, zero times.
    if (layer > 0 || !playback_.controller()) return info;
    info.name = playback_.currentState();
    info.normalizedTime = playback_.normalizedTime();
    info.speed = playback_.CurrentStateSpeed();
    // A state whose clip wasn't found keeps length 0 and loop false.
    if (const AnimationClip* c = playback_.currentClip()) {
        info.length = c->length;
        info.loop = c->loop;
    }
    return info;
}

bool Animator::isPlaying() const {
    sync();
    return isActiveAndEnabled() && !isDestroyed() && playback_.controller() && !playback_.currentState().empty() &&
           !playback_.stopped();
}

void Animator::Awake() {
    // A copy made by Instantiate starts over like a fresh animator.
    bound_ = reinterpret_cast<const void*>(1);
    // Together with the reset of bound_, this makes sync set the playback up again even when the
    // field is null, which clears any copied state.
    lastSprite_.clear();
    sync();
}

void Animator::OnEnable() {
    // The first enable has no disable before it, so it doesn't restart what Awake has just set up.
    if (wasDisabled_ && !keepStateOnDisable) Rebind();
    wasDisabled_ = false;
}

void Animator::OnDisable() { wasDisabled_ = true; }

void Animator::Update() {
    Evaluate(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

// The order matters: sync, step, pose, events.
void Animator::Evaluate(float dt) {
    if (isDestroyed()) return;
    sync();
    if (!playback_.controller()) return;
    // The public field is handed over before each step, so a change to speed counts from the next
    // Evaluate.
    playback_.speed = speed;
    std::vector<AnimationEvent> events;
    // Events are copied, not called, inside Step: a handler that changes state or controller there
    // would alter the playback while it walks its own lists.
    playback_.Step(dt, [&events](const AnimationEvent& e) { events.push_back(e); });
    // Step may have moved to another state, so the pose is that of the clip current now, even if
    // some of the gathered events came from the one before.
    if (const AnimationClip* clip = playback_.currentClip()) applyPose(*this, *clip, playback_.clipTime(), lastSprite_, warned_);
    dispatchEvents(*this, events);
}

// ---------------------------------------------------------------------------------------
const AnimationClip* Animation::GetClip(const std::string& clipName) const {
    // The default clip wins over a list entry of the same name; empty references are passed over.
    if (clip && clip->name == clipName) return clip.get();
    for (const auto& c : clips)
        if (c && c->name == clipName) return c.get();
    return nullptr;
}

int Animation::GetClipCount() const {
    // Counts the list only; a default clip that isn't listed as well is not included.
    int n = 0;
    for (const auto& c : clips)
        if (c) ++n;
    return n;
}

bool Animation::Play() {
    std::shared_ptr<AnimationClip> c = clip.shared();
    if (!c)
        for (const auto& ref : clips)
            if (ref) {
                c = ref.shared();
                break;
            }
    if (!c) {
        Debug::LogWarning("Animation on \"" + (gameObject() ? gameObject()->name : std::string()) + "\": no clip to play");
        return false;
    }
    // Goes through the lookup by name, so both overloads share one start sequence.
    return Play(c->name);
}

bool Animation::Play(const std::string& clipName) {
    std::shared_ptr<AnimationClip> found;
    // Same precedence as GetClip, but keeps a shared pointer, so the clip lives on while it plays.
    // If nothing matches, whatever was playing goes on untouched.
    if (clip && clip->name == clipName) found = clip.shared();
    for (const auto& c : clips)
        if (!found && c && c->name == clipName) found = c.shared();
    if (!found) {
        Debug::LogWarning("Animation on \"" + (gameObject() ? gameObject()->name : std::string()) + "\": no clip named '" +
                          clipName + "'");
        return false;
    }
    current_ = std::move(found);
    time_ = 0.0f;
    playing_ = true;
    // Events at time 0 are left to the next Evaluate, so Play itself never runs handlers.
    startEvents_ = true;
    lastSprite_.clear();
    return true;
}

void Animation::Stop() {
    // current_ stays set; playing_ alone makes Evaluate return early.
    playing_ = false;
    time_ = 0.0f;
}

void Animation::Awake() {
    current_.reset();  // a copy made by Instantiate does not carry the original's playback
    playing_ = false;
    time_ = 0.0f;
}

void Animation::Start() {
    // A clip started by other code before Start is not restarted.
    if (playAutomatically && !playing_) Play();
}

void Animation::Update() { Evaluate(Time::deltaTime); }

void Animation::Evaluate(float dt) {
    if (isDestroyed() || !playing_ || !current_) return;
    std::shared_ptr<AnimationClip> c = current_;  // kept alive across the events
    std::vector<AnimationEvent> events;
    // Gathers events in (from, to], or [from, to] with includeFrom. Leaving out the start keeps an
    // event on a step boundary from firing in both steps.
    auto fire = [&](float from, float to, bool includeFrom) {
        for (const auto& e : c->events)
            if ((includeFrom ? e.time >= from : e.time > from) && e.time <= to) events.push_back(e);
    };
    if (startEvents_) {
        startEvents_ = false;
        fire(0.0f, 0.0f, true);
    }
    float len = c->length;
    // A negative dt counts as 0; time never runs backwards.
    float to = time_ + std::max(0.0f, dt);
    // A clip of zero length shows its single pose; a one-shot ends at once, a looping one stays
    // playing.
    if (len <= 0.0f) {
        time_ = 0.0f;
        if (!c->loop) playing_ = false;
    } else if (c->loop) {
        float from = time_;
        // Handles a step that spans several loops. With len 1, time 0.9 and dt 1.3, to starts at
        // 2.2: (0.9, 1] and 0 fire, then (0, 1] and 0, and (0, 0.2] follows below. Landing exactly
        // on len doesn't wrap until the next step.
        while (to > len) {
            fire(from, len, false);
            to -= len;
            from = 0.0f;
            fire(0.0f, 0.0f, true);
        }
        fire(from, to, false);
        time_ = to;
    } else {
        fire(time_, std::min(to, len), false);
        time_ = std::min(to, len);
        if (to >= len) playing_ = false;  // holds the last frame
    }
    // Runs on the step that ends a one-shot too, so its last frame is written before playing_
    // stops further steps.
    applyPose(*this, *c, time_, lastSprite_, warned_);
    dispatchEvents(*this, events);
}

// ---------------------------------------------------------------------------------------
void RegisterAnimationComponents() {
    ComponentRegistry::Register<Animator>();
    ComponentRegistry::Register<Animation>();
    // Both asset types use .json, so each registers its own loader.
    Resources::RegisterLoader<AnimatorController>({".json"}, &loadController);
    Resources::RegisterLoader<AnimationClip>({".json"}, &loadClip);
}

}  // namespace nf
