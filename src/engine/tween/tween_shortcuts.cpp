/*
 * Turns a component pointer and an end value into a running tween by wrapping the component's
 * accessors in closures for the Tweens factory functions. Single properties go through make,
 * rotations through rotate, which tweens a progress value instead of angles, and shakes and
 * punches through getter, setter and bindTarget. Apart from Float, each path captures handles
 * rather than raw pointers and registers the component's address as the target key. That key is
 * what Kill later matches, so a new shortcut has to set it too.
 */
#include "engine/tween/tween_shortcuts.hpp"

#include <cmath>
#include <memory>

#include "engine/audio/audio_components.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/object.hpp"

namespace nf::tw {

namespace {

// A tween of one value of component c: reads and writes go through a handle, the target
// key is c itself and the liveness check is the handle.
template <class C, class V, class Get, class Set>
Tween make(C* c, V end, float duration, Get get, Set set) {
    // Returning before Tweens::To means a null component creates no tween at all; the default
    // Tween has an empty core, so chained calls have nothing to act on.
    if (!c) return Tween();
    Handle<C> h(c);
    // V comes from the type of end and picks the To overload, so end must have exactly the
    // property's type: float, vec2, vec3 or vec4.
    Tween t = Tweens::To(std::function<V()>([h, get]() -> V {
                             C* p = h.get();
                             // The zero value only gives the getter something to return when the
                             // component is gone; the setter below then writes nothing.
                             return p ? get(*p) : V{};
                         }),
                         std::function<void(V)>([h, set](V v) {
                             if (C* p = h.get()) set(*p, v);
                         }),
                         end, duration);
    // The key is the address of c as a C*, while Kill passes the address of a Component. The two
    // match only when the Component base sits at the very start of C.
    t.SetTarget(static_cast<const void*>(c), [h] { return static_cast<bool>(h); });
    return t;
}

// For tweens built directly by a Tweens function, which gets only closures and knows no component.
// Taking t by value is fine because a Tween is a weak reference: the copy sets the target on the
// same core.
template <class C>
Tween bindTarget(C* c, Tween t) {
    Handle<C> h(c);
    t.SetTarget(static_cast<const void*>(c), [h] { return static_cast<bool>(h); });
    return t;
}

// Brings an angle into [-180, 180). For 340, 520 mod 360 is 160, giving -20. For -270, fmod keeps
// the sign and gives -90, so 360 is added to reach 270, giving 90. Exactly 180 becomes -180, so a
// half turn goes the negative way.
float wrap180(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d - 180.0f;
}

Tween rotate(Transform* t, glm::vec3 end, float duration, RotateMode mode, bool local) {
    if (!t) return Tween();
    struct State {
        glm::vec3 start{0.0f}, delta{0.0f};
    };
    // The getter and setter are separate closures that std::function may copy, so they share the
    // angles through one heap object; captured by value, the setter would never see what the
    // getter stored.
    auto st = std::make_shared<State>();
    Handle<Transform> h(t);
    // The tween runs a progress value 0..1; the start angles are read when it starts.
    Tween tw = Tweens::To(
        std::function<float()>([h, st, end, mode, local]() {
            if (Transform* p = h.get()) {
                st->start = local ? p->localEulerAngles() : p->eulerAngles();
                // Starting at 350 with an end of 10, the difference is -340. FastBeyond360 turns
                // by that amount; Fast wraps it to 20 and finishes at 370, the same orientation as
                // 10. Add ignores the start and uses end as the turn itself.
                glm::vec3 d = mode == RotateMode::Add ? end : end - st->start;
                if (mode == RotateMode::Fast) d = {wrap180(d.x), wrap180(d.y), wrap180(d.z)};
                st->delta = d;
            }
            // Progress always starts at 0; the real result of this getter is the stored start and
            // delta. Since SetRelative adds the start value to the end, it leaves the end at 1
            // here, so relative turns need RotateMode::Add.
            return 0.0f;
        }),
        std::function<void(float)>([h, st, local](float k) {
            if (Transform* p = h.get()) {
                // Computed from the stored start, not from angles read back each step, so the path
                // doesn't depend on how the transform reports its Euler angles. An ease that
                // overshoots 1 swings past the end angles.
                glm::vec3 e = st->start + st->delta * k;
                local ? p->SetLocalEulerAngles(e) : p->SetEulerAngles(e);
            }
        }),
        1.0f, duration);
    return bindTarget(t, tw);
}

// Adapts an accessor to the vec3 closures that Shake and Punch take, with the same handle check as
// make.
template <class Get>
std::function<glm::vec3()> getter(Transform* t, Get g) {
    Handle<Transform> h(t);
    return [h, g]() -> glm::vec3 {
        Transform* p = h.get();
        return p ? g(*p) : glm::vec3(0.0f);
    };
}
template <class Set>
std::function<void(glm::vec3)> setter(Transform* t, Set s) {
    Handle<Transform> h(t);
    return [h, s](glm::vec3 v) {
        if (Transform* p = h.get()) s(*p, v);
    };
}

// Accessors shared by the whole-vector tweens, shakes and punches; all of them work on local
// values.
auto localPosGet = [](Transform& t) { return t.localPosition(); };
auto localPosSet = [](Transform& t, glm::vec3 v) { t.SetLocalPosition(v); };
auto scaleGet = [](Transform& t) { return t.localScale(); };
auto scaleSet = [](Transform& t, glm::vec3 v) { t.SetLocalScale(v); };
auto eulerGet = [](Transform& t) { return t.localEulerAngles(); };
auto eulerSet = [](Transform& t, glm::vec3 v) { t.SetLocalEulerAngles(v); };

}  // namespace

// ---- position ----
Tween Move(Transform* t, glm::vec3 end, float d) {
    // Writes all three axes each step, so it overrides a single-axis move running on the same
    // transform if it updates later.
    return make(t, end, d, [](Transform& x) { return x.position(); }, [](Transform& x, glm::vec3 v) { x.SetPosition(v); });
}
// The single-axis shortcuts read the whole vector again at each step and replace one component.
// This lets MoveX and MoveY run together, and keeps changes other code makes to the remaining
// axes.
Tween MoveX(Transform* t, float end, float d) {
    return make(t, end, d, [](Transform& x) { return x.position().x; }, [](Transform& x, float v) {
        glm::vec3 p = x.position();
        p.x = v;
        x.SetPosition(p);
    });
}
Tween MoveY(Transform* t, float end, float d) {
    return make(t, end, d, [](Transform& x) { return x.position().y; }, [](Transform& x, float v) {
        glm::vec3 p = x.position();
        p.y = v;
        x.SetPosition(p);
    });
}
Tween MoveZ(Transform* t, float end, float d) {
    return make(t, end, d, [](Transform& x) { return x.position().z; }, [](Transform& x, float v) {
        glm::vec3 p = x.position();
        p.z = v;
        x.SetPosition(p);
    });
}
Tween LocalMove(Transform* t, glm::vec3 end, float d) { return make(t, end, d, localPosGet, localPosSet); }
Tween LocalMoveX(Transform* t, float end, float d) {
    return make(t, end, d, [](Transform& x) { return x.localPosition().x; }, [](Transform& x, float v) {
        glm::vec3 p = x.localPosition();
        p.x = v;
        x.SetLocalPosition(p);
    });
}
Tween LocalMoveY(Transform* t, float end, float d) {
    return make(t, end, d, [](Transform& x) { return x.localPosition().y; }, [](Transform& x, float v) {
        glm::vec3 p = x.localPosition();
        p.y = v;
        x.SetLocalPosition(p);
    });
}
Tween LocalMoveZ(Transform* t, float end, float d) {
    return make(t, end, d, [](Transform& x) { return x.localPosition().z; }, [](Transform& x, float v) {
        glm::vec3 p = x.localPosition();
        p.z = v;
        x.SetLocalPosition(p);
    });
}

// ---- scale ----
Tween Scale(Transform* t, glm::vec3 end, float d) { return make(t, end, d, scaleGet, scaleSet); }
Tween Scale(Transform* t, float end, float d) { return Scale(t, glm::vec3(end), d); }
Tween ScaleX(Transform* t, float end, float d) {
    return make(t, end, d, [](Transform& x) { return x.localScale().x; }, [](Transform& x, float v) {
        glm::vec3 s = x.localScale();
        s.x = v;
        x.SetLocalScale(s);
    });
}
Tween ScaleY(Transform* t, float end, float d) {
    return make(t, end, d, [](Transform& x) { return x.localScale().y; }, [](Transform& x, float v) {
        glm::vec3 s = x.localScale();
        s.y = v;
        x.SetLocalScale(s);
    });
}

// ---- rotation ----
Tween Rotate(Transform* t, glm::vec3 end, float d, RotateMode mode) { return rotate(t, end, d, mode, false); }
Tween LocalRotate(Transform* t, glm::vec3 end, float d, RotateMode mode) { return rotate(t, end, d, mode, true); }

// ---- UI, camera, audio ----
Tween AnchorPos(RectTransform* t, glm::vec2 end, float d) {
    return make(t, end, d, [](RectTransform& x) { return x.anchoredPosition; },
                [](RectTransform& x, glm::vec2 v) { x.anchoredPosition = v; });
}
Tween AnchorPosX(RectTransform* t, float end, float d) {
    return make(t, end, d, [](RectTransform& x) { return x.anchoredPosition.x; },
                [](RectTransform& x, float v) { x.anchoredPosition.x = v; });
}
Tween AnchorPosY(RectTransform* t, float end, float d) {
    return make(t, end, d, [](RectTransform& x) { return x.anchoredPosition.y; },
                [](RectTransform& x, float v) { x.anchoredPosition.y = v; });
}
Tween OrthoSize(Camera* c, float end, float d) {
    return make(c, end, d, [](Camera& x) { return x.orthographicSize; }, [](Camera& x, float v) { x.orthographicSize = v; });
}
Tween Volume(AudioSource* s, float end, float d) {
    return make(s, end, d, [](AudioSource& x) { return x.volume(); }, [](AudioSource& x, float v) { x.SetVolume(v); });
}
// Has no component, so no target is set and Kill on a component won't find it; onValue must not
// outlive what it captures.
Tween Float(float start, float end, float d, std::function<void(float)> onValue) {
    return Tweens::Float(start, end, d, std::move(onValue));
}

// ---- shakes and punches ----
Tween ShakePosition(Transform* t, float d, glm::vec3 strength, int vibrato, float randomness, bool fadeOut) {
    // Checked here because bindTarget and the closures have no null check of their own and would
    // go on to create a tween.
    if (!t) return Tween();
    return bindTarget(t, Tweens::Shake(getter(t, localPosGet), setter(t, localPosSet), d, strength, vibrato,
                                       randomness, fadeOut));
}
Tween ShakePosition(Transform* t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakePosition(t, d, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween ShakeRotation(Transform* t, float d, glm::vec3 strength, int vibrato, float randomness, bool fadeOut) {
    if (!t) return Tween();
    return bindTarget(t, Tweens::Shake(getter(t, eulerGet), setter(t, eulerSet), d, strength, vibrato, randomness,
                                       fadeOut));
}
Tween ShakeScale(Transform* t, float d, glm::vec3 strength, int vibrato, float randomness, bool fadeOut) {
    if (!t) return Tween();
    return bindTarget(t, Tweens::Shake(getter(t, scaleGet), setter(t, scaleSet), d, strength, vibrato, randomness,
                                       fadeOut));
}
Tween ShakeScale(Transform* t, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    return ShakeScale(t, d, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween PunchPosition(Transform* t, glm::vec3 punch, float d, int vibrato, float elasticity) {
    if (!t) return Tween();
    return bindTarget(t, Tweens::Punch(getter(t, localPosGet), setter(t, localPosSet), punch, d, vibrato, elasticity));
}
Tween PunchScale(Transform* t, glm::vec3 punch, float d, int vibrato, float elasticity) {
    if (!t) return Tween();
    return bindTarget(t, Tweens::Punch(getter(t, scaleGet), setter(t, scaleSet), punch, d, vibrato, elasticity));
}
Tween PunchRotation(Transform* t, glm::vec3 punch, float d, int vibrato, float elasticity) {
    if (!t) return Tween();
    return bindTarget(t, Tweens::Punch(getter(t, eulerGet), setter(t, eulerSet), punch, d, vibrato, elasticity));
}

// Matches by key alone, so it also stops tweens made elsewhere with SetTarget on the same address.
// Null returns 0 without searching. With complete set, shakes and punches finish on their start
// value.
int Kill(const Component* target, bool complete) {
    return target ? Tweens::KillByTarget(static_cast<const void*>(target), complete) : 0;
}

}  // namespace nf::tw
