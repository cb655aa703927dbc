#pragma once
// The animation components: Animator (a controller's state machine on a scene object) and
// the legacy Animation (plays clips by name).
//
// Scene-file fields:
//   Animator:  "controller" (logical path of a controller file, e.g. "Animators/Hero"),
//              "speed", "updateMode" ("Normal" | "UnscaledTime"), "keepStateOnDisable"
//   Animation: "clip" (default clip path), "clips" (clip paths), "playAutomatically"
//
// Rules:
// - Animators step in their Update, after every game component's Update (ExecutionOrder
//   10000), by scaled time (or unscaled time with UnscaledTime). A trigger set in a game
//   Update is therefore seen in the same frame.
// - Each step the current clip's pose is applied: its sprite frame to the object's
//   ISpriteFrameTarget (only when the frame changes), its float curves to the transform of
//   the object or the child the curve names ("localPosition.x", "localScale.y",
//   "localEulerAngles.z", "anchoredPosition.x", "sizeDelta.y", "color.a" through an
//   IColorTarget, "active"). Unknown properties are ignored with one warning per animator.
// - Animation events are gathered during the step and dispatched after the pose, in time
//   order, as named operations (AnimationEvents::Register<MyComponent>("Name", &Fn)) to
//   every component of the object, like a message. An event that nothing takes logs a
//   warning naming it; an argument of the wrong kind is refused with an error log.
// - Deactivating the object (or disabling the animator) and activating it again starts the
//   controller over (default state, parameters at their defaults) unless keepStateOnDisable.
// - Replacing the controller (SetRuntimeAnimatorController, or the field) starts it over.
// - A destroyed animator stops at once (no further steps, events or pose writes).
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/anim_targets.hpp"
#include "engine/anim/animator_model.hpp"
#include "engine/anim/named_ops.hpp"
#include "engine/core/asset_ref.hpp"
#include "engine/core/component.hpp"

namespace nf {

// The registry animation events call through.
using AnimationEvents = NamedOperations<Component>;

enum class AnimatorUpdateMode { Normal, UnscaledTime };
NLOHMANN_JSON_SERIALIZE_ENUM(AnimatorUpdateMode, {{AnimatorUpdateMode::Normal, "Normal"},
                                                  {AnimatorUpdateMode::UnscaledTime, "UnscaledTime"}})

struct AnimatorStateInfo {
    std::string name;            // empty when nothing plays
    float normalizedTime = 0.0f; // whole loops count (1.0 = the end of a one-shot)
    float length = 0.0f;         // clip length in seconds
    float speed = 0.0f;          // the state's speed (its speed parameter included)
    bool loop = false;
    bool IsName(const std::string& n) const { return name == n; }
};

class Animator : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "Animator";
    static constexpr int ExecutionOrder = 10000;

    AssetRef<AnimatorController> controller;
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable = false;

    static void VisitFields(FieldVisitor& v, Animator& a) {
        v.field("controller", a.controller);
        v.field("speed", a.speed);
        v.field("updateMode", a.updateMode);
        v.field("keepStateOnDisable", a.keepStateOnDisable);
    }

    // The controller in use (null when none); replacing it starts it over.
    std::shared_ptr<AnimatorController> runtimeAnimatorController() const { return controller.shared(); }
    void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> c);

    // Parameters (names of other parameter kinds, or unknown names, are ignored).
    void SetTrigger(const std::string& name) { sync(); playback_.SetTrigger(name); }
    void ResetTrigger(const std::string& name) { sync(); playback_.ResetTrigger(name); }
    void SetFloat(const std::string& name, float v) { sync(); playback_.SetFloat(name, v); }
    void SetBool(const std::string& name, bool v) { sync(); playback_.SetBool(name, v); }
    void SetInteger(const std::string& name, int v) { sync(); playback_.SetInteger(name, v); }
    float GetFloat(const std::string& name) const { sync(); return playback_.GetFloat(name); }
    bool GetBool(const std::string& name) const { sync(); return playback_.GetBool(name); }
    int GetInteger(const std::string& name) const { sync(); return playback_.GetInteger(name); }
    bool HasParameter(const std::string& name) const;
    const std::vector<AnimParameter>& parameters() const;
    int parameterCount() const { return static_cast<int>(parameters().size()); }

    // Jumps to a state (layer 0 or -1; normalizedTime < 0 keeps the time when it is the
    // current state). False, with a warning, for an unknown state or another layer.
    bool Play(const std::string& state, int layer = -1, float normalizedTime = -1.0f);
    void StopPlayback() { sync(); playback_.StopPlayback(); }
    // Back to the default state with default parameters.
    void Rebind();

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The controller's clips (names and lengths).
    const std::vector<std::shared_ptr<AnimationClip>>& animationClips() const;
    // A controller plays, not stopped, and the animator is active and enabled.
    bool isPlaying() const;
    bool IsPlaying(const std::string& state) const { return isPlaying() && playback_.currentState() == state; }

    // Advances by dt now (Update calls this with the frame's time).
    void Evaluate(float dt);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void sync() const;  // follows the controller field
    mutable AnimatorPlayback playback_;
    mutable const void* bound_ = nullptr;  // controller the playback was set up with
    std::string lastSprite_;
    bool wasDisabled_ = false;
    bool warned_ = false;
};

// The legacy component: plays clips by name, without a state machine.
class Animation : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "Animation";

    AssetRef<AnimationClip> clip;                // default clip
    std::vector<AssetRef<AnimationClip>> clips;  // every clip it can play (the default too)
    bool playAutomatically = true;

    static void VisitFields(FieldVisitor& v, Animation& a) {
        v.field("clip", a.clip);
        v.field("clips", a.clips);
        v.field("playAutomatically", a.playAutomatically);
    }

    // Plays the default clip (or the first of the list) from its start.
    bool Play();
    // Plays a clip by its name; false (with a warning) when it has none of that name.
    bool Play(const std::string& clipName);
    // Stops and rewinds (the pose stays as it was).
    void Stop();
    bool isPlaying() const { return playing_ && current_; }
    bool IsPlaying(const std::string& clipName) const { return isPlaying() && current_->name == clipName; }
    const AnimationClip* GetClip(const std::string& clipName) const;
    int GetClipCount() const;
    float time() const { return time_; }

    void Evaluate(float dt);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<AnimationClip> current_;
    float time_ = 0.0f;
    bool playing_ = false;
    bool startEvents_ = false;
    std::string lastSprite_;
    bool warned_ = false;
};

// Registers Animator and Animation and the loaders of AnimatorController (.json, clips
// inline or as logical paths of clip files) and AnimationClip (.json).
void RegisterAnimationComponents();

}  // namespace nf
