#pragma once
// Process-wide component services.
//
// Singleton<T>: the guarded base. Instance() finds the component in the loaded scenes or
// creates one on a new object named "(singleton) T", keeps it across scene changes and calls
// OnSingletonCreated once on a created one. Once any component of the class has been
// destroyed the application is taken to be quitting: Instance() returns null for the rest of
// the run (with a warning). A subclass that overrides Awake without calling Singleton<T>::Awake
// is registered only by the first read of Instance().
//
// SingletonComponent<T>: the simple base. Instance() finds or creates the component (object
// named "T") and keeps it across scene changes; a second component of the class removes
// itself (at the end of the frame) when it wakes. Instance() never returns null.
//
// The registered instance is a handle: a destroyed component reads as no instance.
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/process_state.hpp"

namespace nf {

template <class T>
class Singleton : public MonoBehaviour {
public:
    static T* Instance() {
        if (applicationIsQuitting()) {
            Debug::LogWarning("[Singleton] Instance '" + ClassName() +
                              "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard lock(instanceLock());
        if (!instance()) {
            instance() = FindObjectOfType<T>();
            auto all = FindObjectsOfType<T>();
            if (all.size() > 1) {
                Debug::LogError(
                    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                    "Reopening the scene might fix it.");
                return instance().get();
            }
            if (!instance()) {
                SceneObject* go = SceneObject::Create("New Game Object");
                T* created = go->AddComponent<T>();
                instance() = created;
                go->name = "(singleton) " + ClassName();
                static_cast<Singleton<T>*>(created)->OnSingletonCreated();
                DontDestroyOnLoad(go);
                Debug::Log("[Singleton] An instance of " + ClassName() + " is needed in the scene, so '" + go->name +
                           " (SceneObject)' was created with DontDestroyOnLoad.");
            } else {
                Debug::Log("[Singleton] Using instance already created: " + instance()->gameObject()->name);
                DontDestroyOnLoad(instance()->gameObject());
            }
        }
        return instance().get();
    }

    // Clears the statics of T (a fresh run; registered with ProcessState on first use).
    static void ResetForTests() {
        instance() = nullptr;
        applicationIsQuitting() = false;
    }

protected:
    void Awake() override { instance() = static_cast<T*>(this); }
    void OnDestroy() override { applicationIsQuitting() = true; }
    virtual void OnSingletonCreated() {}

    static std::string ClassName() { return detail::PrettyTypeName(typeid(T).name()); }

private:
    static Handle<T>& instance() {
        static Handle<T> h;
        static const bool registered = ProcessState::RegisterReset("singleton:" + ClassName(), [] { ResetForTests(); });
        (void)registered;
        return h;
    }
    static bool& applicationIsQuitting() {
        static bool q = false;
        (void)instance();   // registers the reset of both
        return q;
    }
    static std::recursive_mutex& instanceLock() {
        static std::recursive_mutex m;
        return m;
    }
};

template <class T>
class SingletonComponent : public MonoBehaviour {
public:
    static T* Instance() {
        if (!instance()) {
            instance() = FindObjectOfType<T>();
            if (!instance()) {
                SceneObject* go = SceneObject::Create(detail::PrettyTypeName(typeid(T).name()));
                instance() = go->AddComponent<T>();
            }
            DontDestroyOnLoad(instance()->gameObject());
        }
        return instance().get();
    }

    // Clears the instance (a fresh run; registered with ProcessState on first use).
    static void ResetForTests() { instance() = nullptr; }

    // The wake step; subclasses that extend it call this first.
    void Awake() override { EnsureSingleInstance(); }

protected:
    // True when this component is the instance; otherwise removes this component (only the
    // component) at the end of the frame.
    bool EnsureSingleInstance() {
        if (Instance() == static_cast<T*>(this)) return true;
        Destroy(this);
        return false;
    }

private:
    static Handle<T>& instance() {
        static Handle<T> h;
        static const bool registered = ProcessState::RegisterReset(
            "singleton_component:" + detail::PrettyTypeName(typeid(T).name()), [] { ResetForTests(); });
        (void)registered;
        return h;
    }
};

}  // namespace nf
