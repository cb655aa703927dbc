#pragma once
// Engine internals: the object world, lifecycle bookkeeping and the routine scheduler.
// Game code uses object.hpp / component.hpp / engine.hpp instead.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"

namespace nf {

struct RoutineScheduler {
    struct Entry {
        uint32_t gen = 1;
        bool live = false;
        bool stopped = false;
        bool stepping = false;
        Handle<MonoBehaviour> owner;
        uint32_t epoch = 0;
        std::vector<Coroutine> stack;
        Yield wait;
        int yieldFrame = 0;
        double target = 0.0;
        std::function<void()> onEnd;
    };
    std::vector<std::unique_ptr<Entry>> slots{};
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> updateWait, fixedWait, eofWait, scratch;

    RoutineHandle Start(MonoBehaviour* owner, Coroutine c, std::function<void()> onEnd = {});
    void Stop(RoutineHandle h);
    bool Running(RoutineHandle h) const;
    void RunFixed();
    void RunUpdate();
    void RunEndOfFrame();
    size_t liveCount() const;
    void Clear();

private:
    bool ownerOk(const Entry& e) const;
    void step(uint32_t idx);
    void release(uint32_t idx);
    void schedule(uint32_t idx);
    bool ready(Entry& e);
    void runList(std::vector<uint32_t>& list, bool checkReady);
};

enum class SystemPhase { FixedStep, Tweens };

struct World {
    std::vector<std::unique_ptr<SceneObject>> sceneRoots;
    std::vector<std::unique_ptr<SceneObject>> persistentRoots;
    std::vector<std::unique_ptr<SceneObject>> templateRoots;
    std::vector<std::unique_ptr<SceneObject>> deadObjects;
    std::vector<std::unique_ptr<Component>> deadComponents;
    std::vector<MonoBehaviour*> updateList;     // sorted by (execution order, creation order)
    std::vector<MonoBehaviour*> pendingAdds;    // awakened, merged into updateList at the start phase
    std::vector<Handle<MonoBehaviour>> pendingStarts;
    struct Delayed { HandleBase target; double at; };
    std::vector<Delayed> delayed;
    uint64_t nextSeq = 1;
    bool updateListHasHoles = false;
    bool inFrame = false;   // between the start of Step and the scene-switch phase
    RoutineScheduler routines;
    // Components whose callback (lifecycle call or routine step) is on the stack right now,
    // innermost last. Objects in it must not be freed before the callback returns.
    // The callbacks on the stack, innermost last (one list for the one world; static so the
    // scope every callback opens needs no lookup of the world).
    static inline std::vector<Component*> runningCallbacks;

    // Marks a component's callback as running for the life of the scope.
    struct CallbackScope {
        explicit CallbackScope(Component* c);
        ~CallbackScope();
        CallbackScope(const CallbackScope&) = delete;
        CallbackScope& operator=(const CallbackScope&) = delete;
    };
    // The first running callback whose component is `target`, lives on `target` or under it
    // (when `target` is a scene object); nullptr when freeing `target` now is safe.
    Component* RunningCallbackIn(const Object* target) const;

    static World& Get();
    // Destroys everything (running OnDisable/OnDestroy) and resets the bookkeeping.
    static void Reset();

    // ---- lifecycle ----
    static void Propagate(SceneObject* o, bool parentActive);
    static void Awaken(Component* c);
    static void RefreshEnabled(Component* c);
    template <class F> static void Guard(Component* c, const char* what, F&& f);

    // ---- frame phases ----
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunDestroys();
    void BroadcastPause(bool paused);
    void BroadcastQuit();
    void MergePendingAdds();

    // ---- destroy ----
    static void MarkDestroyed(SceneObject* o);
    static void MarkDestroyed(Component* c);
    static std::unique_ptr<SceneObject> Detach(SceneObject* o);
    static void Finalize(SceneObject* o);
    static void Finalize(Component* c);
    void PurgeDestroyedFromLists(bool holesOnly);
    // Destroys every root of the loaded scene now (scene switch).
    void DestroySceneRoots();

    // ---- creation ----
    static SceneObject* NewObject(std::string name, SceneObject* parent, bool ui, bool templ);
    static std::vector<std::unique_ptr<SceneObject>>& SiblingList(SceneObject* o);
    std::vector<SceneObject*> Roots() const;
    // Building blocks for loaders and Instantiate: no callbacks run.
    static Component* AttachQuiet(SceneObject* o, const ComponentType& type);
    static Component* AttachQuiet(SceneObject* o, std::unique_ptr<Component> c, const ComponentType& type);
    // Puts a detached (released) object under parent as its last child, without callbacks.
    static void ReparentQuiet(SceneObject* o, SceneObject* parent) {
        o->parent_ = parent;
        parent->children_.emplace_back(o);
    }
    static void SetEnabledQuiet(Behaviour* b, bool enabled) { b->enabled_ = enabled; }
    static void SetActiveSelfQuiet(SceneObject* o, bool active) { o->activeSelf_ = active; }

    // ---- systems (tweens, physics) ----
    struct System { int id; SystemPhase phase; std::function<void()> fn; };
    std::vector<System> systems;
    int nextSystemId = 1;
    void RunSystems(SystemPhase phase);
};

// Registered per-frame systems that are part of the frame order but are not FrameHooks:
// FixedStep runs inside each fixed step after FixedUpdate (physics), Tweens between
// PostUpdate and LateUpdate.
struct Systems {
    static int Add(SystemPhase phase, std::function<void()> fn);
    static void Remove(int id);
};

// Runs a routine on a fresh object that survives scene changes ("RoutineRunner") and destroys
// itself when the routine ends.
RoutineHandle RunDetached(Coroutine routine);

inline World& World::Get() {
    static World w;
    return w;
}

// Inline: every callback of every component passes through one of these.
inline World::CallbackScope::CallbackScope(Component* c) { runningCallbacks.push_back(c); }
inline World::CallbackScope::~CallbackScope() { runningCallbacks.pop_back(); }

template <class F>
void World::Guard(Component* c, const char* what, F&& f) {
    CallbackScope running(c);
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in ") + c->type().name + "." + what + " on \"" +
                        (c->gameObject() ? c->gameObject()->name : std::string("?")) + "\": " + e.what());
    } catch (...) {
        Debug::LogError(std::string("Exception in ") + c->type().name + "." + what + " on \"" +
                        (c->gameObject() ? c->gameObject()->name : std::string("?")) + "\"");
    }
}

}  // namespace nf
