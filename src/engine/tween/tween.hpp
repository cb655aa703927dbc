#pragma once
// Tweens: values driven from a start to an end over time.
//
// Rules (the game relies on each):
// - A tween starts on its first update after its delay: it reads its start value from
//   the getter then, not when it is created. Later changes to the target before that are
//   overwritten by the tween from its first step on.
// - A tween of duration 0 applies its end value and completes on its first update after
//   its delay, whatever the frame's dt.
// - Loops: SetLoops(n) plays n times in all (n <= 0 or -1 means forever). Restart jumps
//   back to the start value; Yoyo plays back and forth. OnComplete runs once, after the
//   last loop; OnStepComplete after every loop.
// - Kill(complete=false) stops a tween where it is; Kill(complete=true) first applies its
//   end value (the end of the last loop) and runs OnComplete. A killed tween never runs
//   another callback.
// - Every tween may carry an id (text) and a target key. KillById / KillByTarget kill all
//   tweens with that id or target, with or without completing them.
// - A tween whose target reports itself gone (the liveness check given with SetTarget)
//   is killed without completing before it would next write to the target.
// - Update order: in creation order, once per frame at the tween phase of the frame,
//   with scaled dt unless SetUpdate(unscaled=true).
// - Sequences own the tweens put in them: those no longer run on their own.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace nf {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Maps linear progress t in [0, 1] to eased progress (Back eases overshoot the range).
float EaseValue(Ease ease, float t);

enum class LoopType { Restart, Yoyo, Incremental };

class TweenCore;

// A weak reference to a running tween. Every call on a dead handle does nothing.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::weak_ptr<TweenCore> core) : core_(std::move(core)) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetId(std::string id);
    // key identifies the target for KillByTarget; alive (optional) reports whether the
    // target still exists.
    Tween& SetTarget(const void* key, std::function<bool()> alive = {});
    Tween& SetUpdate(bool unscaled);
    // Relative: the end value is start + the given end value.
    Tween& SetRelative(bool relative = true);
    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);

    void Kill(bool complete = false);
    void Pause();
    void Play();
    // Jumps to the end and completes (same as Kill(true)).
    void Complete();

    bool IsActive() const;   // not yet completed or killed
    bool IsPlaying() const;  // active, started and not paused
    float Duration() const;  // one loop, without delay
    float Elapsed() const;   // time played in the current loop
    int CompletedLoops() const;

    explicit operator bool() const { return IsActive(); }
    std::shared_ptr<TweenCore> core() const { return core_.lock(); }

private:
    std::weak_ptr<TweenCore> core_;
};

class Sequence {
public:
    Sequence() = default;
    explicit Sequence(std::weak_ptr<TweenCore> core) : core_(std::move(core)) {}

    Sequence& Append(Tween t);
    Sequence& Join(Tween t);  // starts together with the last appended item
    Sequence& Insert(float at, Tween t);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);

    // The sequence itself as a tween (ease, loops, id, callbacks, kill).
    Tween AsTween() const { return Tween(core_); }
    operator Tween() const { return AsTween(); }

private:
    std::weak_ptr<TweenCore> core_;
};

class Tweens {
public:
    using FloatGetter = std::function<float()>;
    using FloatSetter = std::function<void(float)>;

    static Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    static Tween To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 end,
                    float duration);
    static Tween To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 end,
                    float duration);
    static Tween To(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 end,
                    float duration);
    // A free float from start to end, reported through onValue each update.
    static Tween Float(float start, float end, float duration, std::function<void(float)> onValue);

    // Shake: random offsets around the start value, vibrato changes of direction per
    // second, randomness in degrees (0..180) of how far each new direction may turn,
    // fading to zero when fadeOut. Ends exactly on the start value.
    static Tween Shake(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, float duration,
                       glm::vec3 strength, int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    // Punch: an oscillation towards start + punch and back, vibrato oscillations over the
    // duration, elasticity (0..1) how far it swings past the start. Ends on the start value.
    static Tween Punch(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 punch,
                       float duration, int vibrato = 10, float elasticity = 1.0f);

    static Sequence CreateSequence();

    // Returns the number of tweens killed.
    static int KillById(const std::string& id, bool complete = false);
    static int KillByTarget(const void* target, bool complete = false);
    static void KillAll(bool complete = false);
    static bool IsTweeningId(const std::string& id);
    static bool IsTweeningTarget(const void* target);
    static int ActiveCount();

    // Called once per frame by the engine at the tween phase.
    static void Update(float scaledDt, float unscaledDt);

    // The random source for shakes; the engine seeds it with its own seed.
    static void Seed(uint32_t seed);
};

}  // namespace nf
