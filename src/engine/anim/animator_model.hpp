#pragma once
// The animation model: clips, controllers and the state machine that plays them.
// It knows nothing of scene objects; the Animator component feeds it time, applies the
// sampled sprite frame and curves to its object, and dispatches the events it reports.
//
// Rules:
// - A state is named like its clip. The controller's default state plays first.
// - Transitions are checked after time advances each step, in the order they are listed
//   (transitions from "any state" first). A transition fires when all its conditions hold
//   and, when it has an exit time, once the state's normalised time has reached it.
//   Triggers a transition used are consumed; other set triggers stay set until used or
//   reset.
// - A non-looping clip that reaches its end with no transition returns to the default
//   state (the default state itself holds its last frame).
// - A state's speed is its own speed times, when it names one, a float parameter.
// - Events fire once each time playback passes their time (on every loop of a looping
//   clip); an event exactly at 0 fires when the state starts. Events are reported in
//   time order.
// - Play(state, normalizedTime) jumps at once; an unknown state logs a warning and keeps
//   the current one. normalizedTime < 0 keeps the current time when re-playing the same
//   state, and starts from 0 otherwise.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace nf {

enum class AnimParamType { Trigger, Float, Bool, Int };

// The argument of a named operation that an animation event calls.
struct OpArg {
    enum class Kind { None, Int, Float, Text, Object, Asset };
    Kind kind = Kind::None;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string text;  // the text, or the path of the object/asset for Object and Asset
};

struct AnimationEvent {
    float time = 0.0f;      // seconds into the clip
    std::string function;   // named operation to call
    OpArg arg;
};

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
};

// A float curve on a property of the animated object or one of its children:
// path "" is the object itself, "Body/Arm" a child; property e.g. "localPosition.x",
// "localScale.y", "localEulerAngles.z", "color.a".
struct FloatCurve {
    std::string path;
    std::string property;
    std::vector<Keyframe> keys;  // sorted by time; linear between keys, held outside
    float Sample(float t) const;
};

struct SpriteKey {
    float time = 0.0f;
    std::string sprite;  // logical sprite path
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;  // seconds
    bool loop = false;
    std::vector<SpriteKey> sprites;    // sorted by time
    std::vector<FloatCurve> curves;
    std::vector<AnimationEvent> events;  // sorted by time

    // The sprite shown at t (the last key at or before t), or empty when none.
    const std::string* SpriteAt(float t) const;
};

struct AnimCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;
    float threshold = 0.0f;
};

struct AnimTransition {
    std::string from;  // "" or "*" means any state
    std::string to;
    std::vector<AnimCondition> conditions;
    std::optional<float> exitTime;  // normalised
};

struct AnimState {
    std::string name;
    std::string clip;
    float speed = 1.0f;
    std::string speedParameter;  // optional float parameter multiplying speed
};

struct AnimParameter {
    std::string name;
    AnimParamType type = AnimParamType::Trigger;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimParameter> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    std::string defaultState;
    std::vector<std::shared_ptr<AnimationClip>> clips;

    const AnimState* FindState(const std::string& name) const;
    const AnimationClip* FindClip(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    // Reads the JSON form (see content/ for examples). Errors are logged with the source
    // name and the field; what can be read is kept.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, const std::string& source);
};

std::shared_ptr<AnimationClip> AnimationClipFromJson(const nlohmann::json& j, const std::string& source);

// One animator's running state.
class AnimatorPlayback {
public:
    using EventSink = std::function<void(const AnimationEvent&)>;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetFloat(const std::string& name, float v);
    void SetBool(const std::string& name, bool v);
    void SetInteger(const std::string& name, int v);
    float GetFloat(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    bool Play(const std::string& state, float normalizedTime = -1.0f);
    void StopPlayback() { stopped_ = true; }
    // Global speed multiplier of the animator.
    float speed = 1.0f;

    // Advances by dt seconds, reporting events through sink.
    void Step(float dt, const EventSink& sink);

    const std::string& currentState() const { return state_; }
    float normalizedTime() const;  // may exceed 1 for looping clips (whole loops count)
    float clipTime() const { return clipTime_; }
    const AnimationClip* currentClip() const { return clip_; }
    float CurrentStateSpeed() const;
    bool IsPlaying(const std::string& state) const { return state_ == state && !stopped_; }
    bool stopped() const { return stopped_; }

private:
    struct Value {
        AnimParamType type;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    void enter(const std::string& state, float clipTime, const EventSink* sink);
    bool conditionsHold(const AnimTransition& t) const;
    void fireEvents(float from, float to, const EventSink& sink, bool includeFrom);

    std::shared_ptr<const AnimatorController> controller_;
    std::map<std::string, Value> values_;
    std::string state_;
    const AnimationClip* clip_ = nullptr;
    float clipTime_ = 0.0f;
    int loopsDone_ = 0;
    bool stopped_ = false;
    bool pendingStartEvents_ = false;
};

}  // namespace nf
