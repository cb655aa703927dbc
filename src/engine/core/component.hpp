#pragma once
// Components: Component (always on), Behaviour (enabled flag) and MonoBehaviour (frame
// callbacks and routines).
//
// Lifecycle (all on the main thread):
//   Awake      inside AddComponent / Instantiate / scene load, before the call returns, when the
//              object is active in the hierarchy; otherwise on its first activation. Once.
//   OnEnable   after Awake, and inside SetActive(true) / SetEnabled(true) whenever the component
//              becomes active-and-enabled. OnDisable mirrors it (SetActive(false) on the object
//              or an ancestor, SetEnabled(false), and before OnDestroy).
//   Start      once, in the start phase of the first frame in which the component is active
//              and enabled, before its first Update. Fields set right after AddComponent are
//              therefore seen by Start (not by Awake).
//   Update/LateUpdate/FixedUpdate  only after Start, while active and enabled; order is the
//              type's execution order, then creation order (scene-file order for loaded scenes).
//   OnDestroy  in the end-of-frame destroy phase (or inside DestroyImmediate), only for
//              components that were awakened.
// The constructor runs before the component is attached: gameObject() is null there; use Awake.
// Engine components (Transform, Camera, Canvas, ...) may be copied by Instantiate through
// their copy constructor; a component's engine bookkeeping is never copied.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/fields.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"

namespace nf {

class SceneObject;
class Transform;
class RectTransform;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o) {}
    Component& operator=(const Component&) { return *this; }
    ~Component() override = default;

    SceneObject* gameObject() const { return owner_; }
    Transform* transform() const;
    RectTransform* rectTransform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;
    const ComponentType& type() const { return *type_; }

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Behaviour's flag; plain components are always enabled.
    virtual bool selfEnabled() const { return true; }
    // Active in the hierarchy and enabled (what OnEnable/OnDisable track).
    bool isActiveAndEnabled() const { return enabledState_; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend struct World;
    friend class SceneObject;
    SceneObject* owner_ = nullptr;
    const ComponentType* type_ = nullptr;
    uint64_t seq_ = 0;
    bool awakened_ = false;
    bool enabledState_ = false;
};

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    // Calls OnEnable/OnDisable synchronously when the effective state changes. Routines keep
    // running while a behaviour is disabled.
    void SetEnabled(bool value);
    bool selfEnabled() const override { return enabled_; }

private:
    friend struct World;
    bool enabled_ = true;
};

class MonoBehaviour : public Behaviour {
public:
    MonoBehaviour() = default;
    MonoBehaviour(const MonoBehaviour& o) : Behaviour(o) {}
    MonoBehaviour& operator=(const MonoBehaviour&) { return *this; }

    // Runs the routine's first step inside this call. Refused (error log, null handle) when the
    // object is not active in the hierarchy or the component is being destroyed.
    RoutineHandle StartCoroutine(Coroutine routine);
    // Ends the routine without running its remaining steps. Ignores handles of other owners.
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();
    // Calls fn after delaySeconds of scaled time (0: next frame), as a routine of this component:
    // it is cancelled like any routine (StopCoroutine, deactivation, destroy).
    RoutineHandle Invoke(std::function<void()> fn, float delaySeconds);
    // Calls fn after delaySeconds, then every repeatSeconds (> 0) until stopped.
    RoutineHandle InvokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds);

protected:
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend struct World;
    friend struct RoutineScheduler;
    bool started_ = false;
    bool startQueued_ = false;
    uint32_t routineEpoch_ = 0;   // bumped on deactivation, StopAllCoroutines and destroy
    uint32_t updateIndex_ = UINT32_MAX;
};

}  // namespace nf
