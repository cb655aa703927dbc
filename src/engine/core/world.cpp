/*
 * Runs the life of scene objects and their components: creation, activation, per-frame callbacks,
 * lookup and destruction. Trees are owned through unique_ptr, either by a parent's child list or
 * by one of three root lists (scene, persistent, template), while the update list holds raw
 * pointers sorted by execution order. Propagate spreads activity down a tree and triggers Awake
 * and OnEnable; new behaviours wait in a queue until RunStarts merges them and calls Start.
 * Destroy marks and detaches, and RunDestroys later runs the closing callbacks and frees the
 * memory. Raw pointers must therefore leave the update list before their component is freed.
 */
#include "engine/core/world.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace nf {

// ---------------------------------------------------------------- slots / Object
namespace detail {
// A function-local static is built on first use, so an Object constructed during another file's
// static initialisation still finds the table ready.
SlotTable& Slots() {
    static SlotTable t;
    return t;
}
std::vector<SceneObject*> SceneRoots() { return World::Get().Roots(); }
}  // namespace detail

// Takes a freed slot if there is one, else appends a new one, and copies the slot's current
// generation. Slot and generation together identify this object, even after the slot has been
// reused.
Object::Object() {
    auto& t = detail::Slots();
    if (!t.freeList.empty()) {
        slot_ = t.freeList.back();
        t.freeList.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(detail::Slot{});
    }
    auto& s = t.slots[slot_];
    s.ptr = this;
    gen_ = s.gen;
}

Object::~Object() { Invalidate(); }

// Ends the object's identity while its memory stays valid, so handles can stop resolving long
// before the object is freed. Calling it again does nothing more, because slot_ is 0 after the
// first call; the destructor relies on that.
void Object::Invalidate() {
    destroyed_ = true;
    if (slot_ == 0) return;
    auto& t = detail::Slots();
    auto& s = t.slots[slot_];
    // The slot is released only if it still belongs to this object; otherwise a later owner would
    // lose its entry.
    if (s.gen == gen_ && s.ptr == this) {
        s.ptr = nullptr;
        ++s.gen;
        // The generation skips 0 when the counter wraps.
        if (s.gen == 0) s.gen = 1;
        t.freeList.push_back(slot_);
    }
    slot_ = 0;
}

// ---------------------------------------------------------------- World basics

Component* World::RunningCallbackIn(const Object* target) const {
    // For a component target this stays null and only an exact match counts. For an object target,
    // a callback running anywhere in its subtree counts too, found by walking up from the
    // component's owner.
    const auto* targetObject = dynamic_cast<const SceneObject*>(target);
    for (Component* c : runningCallbacks) {
        if (c == target) return c;
        if (!targetObject) continue;
        for (const SceneObject* o = c->gameObject(); o; o = o->parent())
            if (o == targetObject) return c;
    }
    return nullptr;
}

std::vector<SceneObject*> World::Roots() const {
    std::vector<SceneObject*> out;
    out.reserve(sceneRoots.size() + persistentRoots.size());
    for (auto& r : sceneRoots) out.push_back(r.get());
    for (auto& r : persistentRoots) out.push_back(r.get());
    return out;
}

// Each round destroys the scene roots, then the persistent ones, with full callbacks. If an
// OnDestroy creates a new root in round one, round two destroys it; roots still being created
// after four rounds are dropped by the clears below, without going through Finalize.
void World::Reset() {
    World& w = Get();
    // OnDestroy callbacks may create objects (a singleton coming back): repeat a few rounds.
    for (int round = 0; round < 4 && (!w.sceneRoots.empty() || !w.persistentRoots.empty()); ++round) {
        w.DestroySceneRoots();
        for (auto& r : w.persistentRoots) MarkDestroyed(r.get());
        for (auto& r : w.persistentRoots) w.deadObjects.push_back(std::move(r));
        w.persistentRoots.clear();
        w.RunDestroys();
    }
    w.sceneRoots.clear();
    w.persistentRoots.clear();
    w.routines.Clear();
    w.templateRoots.clear();
    w.updateList.clear();
    w.pendingAdds.clear();
    w.pendingStarts.clear();
    w.delayed.clear();
    w.systems.clear();
}

// The list that owns this object. The order of the tests matters: a child is owned by its parent
// even if it is also a template, so the root lists are considered only when there is no parent.
std::vector<std::unique_ptr<SceneObject>>& World::SiblingList(SceneObject* o) {
    World& w = Get();
    if (o->parent_) return o->parent_->children_;
    if (o->template_) return w.templateRoots;
    if (o->persistent_) return w.persistentRoots;
    return w.sceneRoots;
}

// Builds the object with its transform as first component and hands ownership to the right list.
// No callback runs here: the creating function calls Propagate afterwards, except for templates.
SceneObject* World::NewObject(std::string name, SceneObject* parent, bool ui, bool templ) {
    World& w = Get();
    if (parent && parent->isDestroyed()) {
        // A child of a dying object would die with it unseen: it goes to the scene root.
        Debug::LogError("\"" + name + "\" cannot be created under the destroyed object \"" + parent->name +
                        "\"; it goes to the scene root");
        parent = nullptr;
    }
    std::unique_ptr<SceneObject> obj(new SceneObject());
    SceneObject* o = obj.get();
    o->name = std::move(name);
    std::unique_ptr<Transform> t(ui ? new RectTransform() : new Transform());
    const ComponentType& tt = ui ? ComponentRegistry::Of<RectTransform>() : ComponentRegistry::Of<Transform>();
    t->owner_ = o;
    t->type_ = &tt;
    t->seq_ = w.nextSeq++;
    // transform_ is a plain pointer to a component owned by components_, which is why the destroy
    // functions refuse a Transform.
    o->transform_ = t.get();
    o->components_.push_back(std::move(t));
    if (parent) {
        o->parent_ = parent;
        // A child takes over the template flag of its parent, which keeps everything below a
        // template inactive in Propagate.
        o->template_ = parent->template_;
        parent->children_.push_back(std::move(obj));
    } else if (templ) {
        o->template_ = true;
        w.templateRoots.push_back(std::move(obj));
    } else {
        w.sceneRoots.push_back(std::move(obj));
    }
    return o;
}

// ---------------------------------------------------------------- lifecycle
void World::Awaken(Component* c) {
    // The flag is set before the callback, so an Awake that activates or refreshes its own object
    // cannot run Awake a second time.
    if (c->awakened_ || c->isDestroyed()) return;
    c->awakened_ = true;
    // Joining happens through pendingAdds, since a frame phase may be walking updateList right
    // now.
    if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) Get().pendingAdds.push_back(mb);
    Guard(c, "Awake", [&] { c->Awake(); });
}

// Compares the state the component should have with the one last reported, and calls OnEnable or
// OnDisable only on a change. It can thus be called after any change of activity, enabled flag or
// awakening.
void World::RefreshEnabled(Component* c) {
    SceneObject* o = c->owner_;
    bool want = o && o->activeInHierarchy_ && c->selfEnabled() && c->awakened_ && !c->isDestroyed();
    if (want == c->enabledState_) return;
    // Stored before the callback: a nested call from OnEnable or OnDisable then compares against
    // the new state.
    c->enabledState_ = want;
    if (want) {
        // Start is queued once, on the first enable. If the component is switched off before its
        // turn, RunStarts clears startQueued_, and the next enable queues it again.
        if (auto* mb = dynamic_cast<MonoBehaviour*>(c); mb && !mb->started_ && !mb->startQueued_) {
            mb->startQueued_ = true;
            Get().pendingStarts.push_back(mb);
        }
        Guard(c, "OnEnable", [&] { c->OnEnable(); });
    } else {
        Guard(c, "OnDisable", [&] { c->OnDisable(); });
    }
}

// Recomputes activeInHierarchy_ for a subtree. An object is active if its parent is, its own
// switch is on and it is not a template. Children are visited even when this object's state did
// not change.
void World::Propagate(SceneObject* o, bool parentActive) {
    if (o->isDestroyed()) return;
    bool now = parentActive && o->activeSelf_ && !o->template_;
    if (now != o->activeInHierarchy_) {
        o->activeInHierarchy_ = now;
        // Snapshot by handle: callbacks may add or destroy components, even immediately.
        std::vector<HandleBase> comps(o->components_.size());
        for (size_t i = 0; i < comps.size(); ++i) comps[i].reset(o->components_[i].get());
        for (const HandleBase& ch : comps) {
            auto* c = static_cast<Component*>(ch.object());
            if (!c) continue;
            if (!now) {
                // Deactivating the object ends its coroutines by raising the epoch; merely
                // disabling the component does not pass through here and leaves them alone.
                if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) ++mb->routineEpoch_;
            } else {
                // Awake depends on the object being active, not on the component being enabled, so
                // a disabled component is awakened too but gets no OnEnable.
                Awaken(c);
            }
            // A callback may have flipped the object again; only act on the current state.
            if (o->activeInHierarchy_ == now) RefreshEnabled(c);
        }
    }
    if (o->activeInHierarchy_ != now) return;   // changed again inside a callback
    std::vector<HandleBase> kids(o->children_.size());
    for (size_t i = 0; i < kids.size(); ++i) kids[i].reset(o->children_[i].get());
    for (const HandleBase& kh : kids) {
        auto* k = static_cast<SceneObject*>(kh.object());
        // A callback may have moved the child to another parent, whose own Propagate then covers
        // it. The activity is read afresh for each child because an earlier child's callback may
        // have switched this object.
        if (k && k->parent_ == o) Propagate(k, o->activeInHierarchy_);
    }
}

// ---------------------------------------------------------------- frame phases
void World::MergePendingAdds() {
    if (pendingAdds.empty()) return;
    auto less = [](const MonoBehaviour* a, const MonoBehaviour* b) {
        int oa = a->type_->executionOrder, ob = b->type_->executionOrder;
        return oa != ob ? oa < ob : a->seq_ < b->seq_;
    };
    // The comparison dereferences its entries, so the null entries left by DestroyImmediate have
    // to go before the merge.
    if (updateListHasHoles) PurgeDestroyedFromLists(true);
    std::vector<MonoBehaviour*> adds;
    adds.swap(pendingAdds);
    std::erase_if(adds, [](MonoBehaviour* m) { return m->isDestroyed(); });
    std::sort(adds.begin(), adds.end(), less);
    std::vector<MonoBehaviour*> merged;
    merged.reserve(updateList.size() + adds.size());
    std::merge(updateList.begin(), updateList.end(), adds.begin(), adds.end(), std::back_inserter(merged), less);
    updateList.swap(merged);
}

// Calls the Start methods that are due, in update order. A Start may create or enable further
// behaviours, so the loop repeats until no new ones are queued.
void World::RunStarts() {
    MergePendingAdds();
    while (!pendingStarts.empty()) {
        std::vector<MonoBehaviour*> due;
        for (auto& h : pendingStarts)
            if (auto* mb = h.get()) due.push_back(mb);
        // Cleared before any Start runs, so that what the callbacks queue is kept for the next
        // pass.
        pendingStarts.clear();
        std::sort(due.begin(), due.end(), [](const MonoBehaviour* a, const MonoBehaviour* b) {
            int oa = a->type_->executionOrder, ob = b->type_->executionOrder;
            return oa != ob ? oa < ob : a->seq_ < b->seq_;
        });
        for (MonoBehaviour* mb : due) {
            if (mb->isDestroyed()) continue;
            mb->startQueued_ = false;
            // A behaviour disabled since it was queued is skipped without being marked as started,
            // so it can still get its Start later.
            if (mb->started_ || !mb->enabledState_) continue;
            mb->started_ = true;
            Guard(mb, "Start", [&] { mb->Start(); });
        }
        MergePendingAdds();
    }
}

void World::RunFixedUpdate() {
    // The length is taken once, and entries are read by index. New behaviours wait in pendingAdds,
    // and DestroyImmediate writes null instead of erasing, so positions do not shift during the
    // walk. RunUpdate and RunLateUpdate rely on the same rule.
    for (size_t i = 0, n = updateList.size(); i < n; ++i) {
        MonoBehaviour* mb = updateList[i];
        if (mb && mb->started_ && mb->enabledState_ && !mb->isDestroyed()) Guard(mb, "FixedUpdate", [&] { mb->FixedUpdate(); });
    }
}

void World::RunUpdate() {
    for (size_t i = 0, n = updateList.size(); i < n; ++i) {
        MonoBehaviour* mb = updateList[i];
        if (mb && mb->started_ && mb->enabledState_ && !mb->isDestroyed()) Guard(mb, "Update", [&] { mb->Update(); });
    }
}

void World::RunLateUpdate() {
    for (size_t i = 0, n = updateList.size(); i < n; ++i) {
        MonoBehaviour* mb = updateList[i];
        if (mb && mb->started_ && mb->enabledState_ && !mb->isDestroyed()) Guard(mb, "LateUpdate", [&] { mb->LateUpdate(); });
    }
}

// Reaches behaviours on active objects even if they are disabled or have not had their Start yet,
// unlike the update phases.
void World::BroadcastPause(bool paused) {
    // Inside a frame a phase may be walking the list, so pending behaviours are merged only
    // outside one.
    if (!inFrame) MergePendingAdds();
    for (size_t i = 0, n = updateList.size(); i < n; ++i) {
        MonoBehaviour* mb = updateList[i];
        if (mb && !mb->isDestroyed() && mb->gameObject()->activeInHierarchy())
            Guard(mb, "OnApplicationPause", [&] { mb->OnApplicationPause(paused); });
    }
}

// Unlike the pause broadcast, this also reaches behaviours on objects that are inactive now,
// provided they were awakened once; others never entered the list.
void World::BroadcastQuit() {
    if (!inFrame) MergePendingAdds();
    for (size_t i = 0, n = updateList.size(); i < n; ++i) {
        MonoBehaviour* mb = updateList[i];
        if (mb && !mb->isDestroyed()) Guard(mb, "OnApplicationQuit", [&] { mb->OnApplicationQuit(); });
    }
}

void World::RunSystems(SystemPhase phase) {
    // The functions are copied first because a system may add or remove systems while it runs. One
    // added now waits for the next pass, and one removed now is still called in this pass.
    std::vector<std::function<void()>> due;
    for (auto& s : systems)
        if (s.phase == phase) due.push_back(s.fn);
    for (auto& f : due) f();
}

// Within a phase, systems run in the order they were added. The returned id is what Remove
// expects.
int Systems::Add(SystemPhase phase, std::function<void()> fn) {
    World& w = World::Get();
    int id = w.nextSystemId++;
    w.systems.push_back({id, phase, std::move(fn)});
    return id;
}

void Systems::Remove(int id) {
    std::erase_if(World::Get().systems, [id](const World::System& s) { return s.id == id; });
}

// ---------------------------------------------------------------- destroy
void World::MarkDestroyed(Component* c) {
    if (c->isDestroyed()) return;
    if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) ++mb->routineEpoch_;
    c->Invalidate();
    Get().updateListHasHoles = true;
}

// Marks the whole subtree. No callback runs, so the component and child lists cannot change during
// these loops.
void World::MarkDestroyed(SceneObject* o) {
    if (o->isDestroyed()) return;
    o->Invalidate();
    for (auto& c : o->components_) MarkDestroyed(c.get());
    for (auto& ch : o->children_) MarkDestroyed(ch.get());
}

// Takes the object out of its owning list and hands ownership to the caller; dropping the result
// frees the whole tree. parent_ is left as it was, and null comes back if the list does not hold
// the object.
std::unique_ptr<SceneObject> World::Detach(SceneObject* o) {
    auto& list = SiblingList(o);
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == o) {
            std::unique_ptr<SceneObject> p = std::move(*it);
            list.erase(it);
            return p;
        }
    }
    return nullptr;
}

// Runs the closing callbacks, OnDisable before OnDestroy, each only if its counterpart took place:
// a component that was never awakened gets neither. Clearing the flags first keeps a repeated call
// from running them twice.
void World::Finalize(Component* c) {
    if (c->enabledState_) {
        c->enabledState_ = false;
        Guard(c, "OnDisable", [&] { c->OnDisable(); });
    }
    if (c->awakened_) {
        c->awakened_ = false;
        Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
    }
}

// An object's own components are finalized before those of its children.
void World::Finalize(SceneObject* o) {
    for (size_t i = 0; i < o->components_.size(); ++i) Finalize(o->components_[i].get());
    for (size_t i = 0; i < o->children_.size(); ++i) Finalize(o->children_[i].get());
}

// Reads the destroyed flag through the raw pointers, so it has to run while the components are
// still allocated.
void World::PurgeDestroyedFromLists(bool) {
    std::erase_if(updateList, [](MonoBehaviour* m) { return !m || m->isDestroyed(); });
    std::erase_if(pendingAdds, [](MonoBehaviour* m) { return m->isDestroyed(); });
    updateListHasHoles = false;
}

// Turns expired delayed destroys into ordinary ones, then finalizes and frees everything queued.
void World::RunDestroys() {
    // Delayed destroys whose time has come.
    if (!delayed.empty()) {
        std::vector<Object*> due;
        std::erase_if(delayed, [&](const Delayed& d) {
            Object* t = d.target.object();
            // The target was already destroyed some other way, so its entry is simply dropped.
            if (!t) return true;
            // The small tolerance absorbs rounding: a target due at 2.5 is taken at 2.4999999999
            // instead of waiting another frame.
            if (Time::timeAsDouble + 1e-9 >= d.at) {
                due.push_back(t);
                return true;
            }
            return false;
        });
        // This only marks and queues. A target scheduled twice can appear twice in the list; the
        // second call sees it as destroyed and returns.
        for (Object* t : due) Destroy(t);
    }
    // OnDestroy may destroy more objects, which land in the emptied queues and are handled by the
    // next pass.
    while (!deadObjects.empty() || !deadComponents.empty()) {
        std::vector<std::unique_ptr<SceneObject>> objs;
        objs.swap(deadObjects);
        std::vector<std::unique_ptr<Component>> comps;
        comps.swap(deadComponents);
        for (auto& c : comps) Finalize(c.get());
        for (auto& o : objs) Finalize(o.get());
        // The order is callbacks, purge, free. Freeing before the purge would leave the update
        // list pointing at released memory.
        PurgeDestroyedFromLists(false);
        comps.clear();
        objs.clear();
    }
    if (updateListHasHoles) PurgeDestroyedFromLists(false);
}

void World::DestroySceneRoots() {
    for (auto& r : sceneRoots) MarkDestroyed(r.get());
    for (auto& r : sceneRoots) deadObjects.push_back(std::move(r));
    sceneRoots.clear();
    RunDestroys();
}

// Without a delay, the target is marked and moved to a dead list at once; its callbacks and the
// release of its memory wait for RunDestroys. A null or already destroyed target is ignored.
void Destroy(Object* target, float delaySeconds) {
    if (!target || target->isDestroyed()) return;
    World& w = World::Get();
    if (delaySeconds > 0.0f) {
        World::Delayed d;
        // Held as a handle, so a target that dies before its time resolves to null.
        d.target.reset(target);
        d.at = Time::timeAsDouble + delaySeconds;
        w.delayed.push_back(d);
        return;
    }
    if (auto* o = dynamic_cast<SceneObject*>(target)) {
        World::MarkDestroyed(o);
        if (auto p = World::Detach(o)) w.deadObjects.push_back(std::move(p));
        return;
    }
    if (auto* c = dynamic_cast<Component*>(target)) {
        if (dynamic_cast<Transform*>(c)) {
            Debug::LogError("Destroying a Transform is not allowed; destroy the object \"" +
                            (c->gameObject() ? c->gameObject()->name : std::string()) + "\" instead");
            return;
        }
        World::MarkDestroyed(c);
        if (SceneObject* o = c->gameObject()) {
            auto& list = o->components_;
            for (auto it = list.begin(); it != list.end(); ++it)
                if (it->get() == c) {
                    w.deadComponents.push_back(std::move(*it));
                    list.erase(it);
                    break;
                }
        }
    }
}

namespace {
std::string TargetLabel(const Object* target) {
    if (const auto* o = dynamic_cast<const SceneObject*>(target)) return "object \"" + o->path() + "\"";
    if (const auto* c = dynamic_cast<const Component*>(target))
        return std::string(c->type().name) + " on \"" + (c->gameObject() ? c->gameObject()->path() : std::string("?")) +
               "\"";
    return "an object";
}
}  // namespace

// Runs the callbacks and frees the target before returning, unless one of its own callbacks is on
// the stack.
void DestroyImmediate(Object* target) {
    if (!target || target->isDestroyed()) return;
    World& w = World::Get();
    // Freeing an object whose callback is still on the stack would leave that callback
    // running on freed memory: destroy it at the end of the frame instead.
    if (Component* running = w.RunningCallbackIn(target)) {
        Debug::LogError("DestroyImmediate on " + TargetLabel(target) + " while its " + running->type().name +
                        " callback is running; destroyed at the end of the frame instead");
        Destroy(target);
        return;
    }
    if (auto* o = dynamic_cast<SceneObject*>(target)) {
        World::MarkDestroyed(o);
        auto p = World::Detach(o);
        World::Finalize(o);
        // Entries become null instead of being erased, because an update phase may be walking the
        // list by index. This must come before p releases the tree, as it reads the destroyed
        // flag. pendingStarts needs no cleaning: it holds handles.
        for (auto& m : w.updateList)
            if (m && m->isDestroyed()) m = nullptr;
        std::erase_if(w.pendingAdds, [](MonoBehaviour* m) { return m->isDestroyed(); });
        w.updateListHasHoles = true;
        return;   // p frees the tree here
    }
    if (auto* c = dynamic_cast<Component*>(target)) {
        if (dynamic_cast<Transform*>(c)) {
            Debug::LogError("Destroying a Transform is not allowed");
            return;
        }
        World::MarkDestroyed(c);
        World::Finalize(c);
        for (auto& m : w.updateList)
            if (m == c) m = nullptr;
        std::erase_if(w.pendingAdds, [c](MonoBehaviour* m) { return m == c; });
        // Erasing the owning pointer frees the component, so this has to be the last use of c.
        if (SceneObject* o = c->gameObject())
            std::erase_if(o->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
}

// Accepts an object or a component, but moves the entire tree it belongs to: the root leaves the
// scene list, which DestroySceneRoots empties, for the persistent list. Templates are left where
// they are.
void DontDestroyOnLoad(Object* target) {
    if (!target || target->isDestroyed()) return;
    SceneObject* o = dynamic_cast<SceneObject*>(target);
    if (!o)
        if (auto* c = dynamic_cast<Component*>(target)) o = c->gameObject();
    if (!o || o->isTemplate()) return;
    o = o->root();
    if (o->persistent_) return;
    World& w = World::Get();
    for (auto it = w.sceneRoots.begin(); it != w.sceneRoots.end(); ++it)
        if (it->get() == o) {
            o->persistent_ = true;
            w.persistentRoots.push_back(std::move(*it));
            w.sceneRoots.erase(it);
            return;
        }
}

// ---------------------------------------------------------------- SceneObject
SceneObject::~SceneObject() {
    // Children and components go with the object; their slots are released by ~Object.
    children_.clear();
    components_.clear();
}

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    SceneObject* o = World::NewObject(std::move(name), parent, false, false);
    World::Propagate(o, parent ? parent->activeInHierarchy_ : true);
    return o;
}

SceneObject* SceneObject::CreateUI(std::string name, SceneObject* parent) {
    SceneObject* o = World::NewObject(std::move(name), parent, true, false);
    World::Propagate(o, parent ? parent->activeInHierarchy_ : true);
    return o;
}

// Skips Propagate, so no Awake or OnEnable runs for a template.
SceneObject* SceneObject::CreateTemplate(std::string name, bool ui) {
    return World::NewObject(std::move(name), nullptr, ui, true);
}

RectTransform* SceneObject::rectTransform() const {
    return transform_ && transform_->isRect() ? static_cast<RectTransform*>(transform_) : nullptr;
}

void SceneObject::SetActive(bool value) {
    if (activeSelf_ == value || isDestroyed()) return;
    activeSelf_ = value;
    // A root has no parent to ask: it counts as having an active one, unless it is a template.
    World::Propagate(this, parent_ ? parent_->activeInHierarchy_ : !template_);
}

// Takes ownership and ties the component to this object. On an inactive object Awake is put off
// until Propagate activates it.
Component* SceneObject::attach(std::unique_ptr<Component> c, const ComponentType& type, bool runLifecycle) {
    if (isDestroyed()) {
        Debug::LogError("AddComponent on destroyed object \"" + name + "\" ignored");
        return nullptr;
    }
    Component* raw = c.get();
    raw->owner_ = this;
    raw->type_ = &type;
    raw->seq_ = World::Get().nextSeq++;
    components_.push_back(std::move(c));
    if (runLifecycle && activeInHierarchy_) {
        World::Awaken(raw);
        World::RefreshEnabled(raw);
    }
    return raw;
}

Component* SceneObject::AddComponent(const ComponentType& type) {
    if (!type.create) {
        Debug::LogError("Component type " + type.name + " cannot be created by name");
        return nullptr;
    }
    return attach(std::unique_ptr<Component>(type.create()), type, true);
}

// Matches the exact registered name, so asking for a base type does not find a derived one. The
// first match in order of attachment wins.
Component* SceneObject::GetComponent(std::string_view typeName) const {
    for (auto& c : components_)
        if (!c->isDestroyed() && c->type_->name == typeName) return c.get();
    return nullptr;
}

std::vector<Component*> SceneObject::components() const {
    std::vector<Component*> out;
    for (auto& c : components_)
        if (!c->isDestroyed()) out.push_back(c.get());
    return out;
}

SceneObject* SceneObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

// Tests each child's own switch, not its activity in the hierarchy, so children that are switched
// on are listed even under an inactive parent.
std::vector<SceneObject*> SceneObject::activeChildren() const {
    std::vector<SceneObject*> out;
    for (auto& c : children_)
        if (c->activeSelf_) out.push_back(c.get());
    return out;
}

int SceneObject::GetSiblingIndex() const {
    auto& list = World::SiblingList(const_cast<SceneObject*>(this));
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    auto& list = World::SiblingList(this);
    int cur = GetSiblingIndex();
    int n = static_cast<int>(list.size());
    // Out-of-range values are clamped to the ends, which is how SetAsLastSibling can pass a huge
    // index.
    index = std::clamp(index, 0, n - 1);
    if (index == cur) return;
    auto p = std::move(list[static_cast<size_t>(cur)]);
    list.erase(list.begin() + cur);
    // The index is the final position, counted after removal: moving A in A B C D to 2 leaves B C
    // D, then gives B C A D.
    list.insert(list.begin() + index, std::move(p));
}

void SceneObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void SceneObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// Moves the object to the end of the new parent's children, or to a root list for null. With
// worldPositionStays, the local values are recomputed to keep its world pose.
void SceneObject::SetParent(SceneObject* newParent, bool worldPositionStays) {
    if (isDestroyed() || newParent == parent_) return;
    // IsChildOf also returns true for the object itself, so this rejects self-parenting as well as
    // cycles.
    if (newParent && (newParent->IsChildOf(this) || newParent->isDestroyed())) {
        Debug::LogError("Cannot make \"" + name + "\" a child of its own descendant or a destroyed object");
        return;
    }
    if (newParent && newParent->template_ != template_) {
        Debug::LogError("Cannot move \"" + name + "\" between a template and a scene; use Instantiate");
        return;
    }
    glm::vec3 wp{}, ws{};
    glm::quat wr{};
    if (worldPositionStays) {
        // The world pose comes from the parent chain, so it must be read before parent_ changes.
        wp = transform_->position();
        wr = transform_->rotation();
        ws = transform_->lossyScale();
    }
    auto self = World::Detach(this);
    if (!self) return;
    World& w = World::Get();
    parent_ = newParent;
    if (newParent) {
        // Persistence belongs to roots. A persistent root placed under a parent loses it, and if
        // it is later unparented it goes to the scene list.
        persistent_ = false;
        template_ = newParent->template_;
        newParent->children_.push_back(std::move(self));
    } else if (template_) {
        w.templateRoots.push_back(std::move(self));
    } else {
        w.sceneRoots.push_back(std::move(self));
    }
    if (worldPositionStays) {
        transform_->SetPosition(wp);
        transform_->SetRotation(wr);
        glm::vec3 ps = newParent ? newParent->transform_->lossyScale() : glm::vec3(1.0f);
        glm::vec3 s;
        // Divides the parent's scale out per axis: world scale 2 under a parent scale of 4 gives
        // local 0.5. An axis where the parent has scale 0 gets 0 instead of a division by zero.
        for (int i = 0; i < 3; ++i) s[i] = ps[i] == 0.0f ? 0.0f : ws[i] / ps[i];
        transform_->SetLocalScale(s);
    }
    World::Propagate(this, newParent ? newParent->activeInHierarchy_ : !template_);
}

// Follows a slash-separated path of child names, inactive children included. Empty parts are
// skipped, so "A//B" equals "A/B". Each step takes the first child of that name and never backs
// up: if only the second of two children named "A" has a "B", "A/B" gives null.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!part.empty()) {
            const SceneObject* next = nullptr;
            for (auto& c : cur->children_)
                if (c->name == part) {
                    next = c.get();
                    break;
                }
            cur = next;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // An empty path yields this object; a path made only of slashes leads nowhere and yields null.
    return const_cast<SceneObject*>(cur == this && !path.empty() ? nullptr : cur);
}

// Depth first: a child's whole subtree is searched before its next sibling. Inactive objects are
// found too.
SceneObject* SceneObject::FindDeep(std::string_view n) const {
    for (auto& c : children_) {
        if (c->name == n) return c.get();
        if (auto* f = c->FindDeep(n)) return f;
    }
    return nullptr;
}

std::string SceneObject::path() const {
    std::string p = name;
    for (const SceneObject* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
    return p;
}

SceneObject* SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

// An object counts as a child of itself.
bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

// An inactive object cannot have active descendants, so its whole subtree is skipped.
static SceneObject* findActiveByName(SceneObject* o, std::string_view n) {
    if (!o->activeInHierarchy()) return nullptr;
    if (o->name == n) return o;
    for (auto& c : o->children())
        if (auto* f = findActiveByName(c.get(), n)) return f;
    return nullptr;
}

// Finds active objects only, scene roots before persistent ones. "Door" matches at any depth,
// "/Door" matches roots alone, and "Room/Door" starts at a root named "Room" and follows the rest
// with FindChild. If that fails, the next root of the same name is tried.
SceneObject* SceneObject::Find(std::string_view p) {
    bool absolute = !p.empty() && p.front() == '/';
    if (absolute) p.remove_prefix(1);
    size_t slash = p.find('/');
    for (SceneObject* r : World::Get().Roots()) {
        if (slash == std::string_view::npos && !absolute) {
            if (auto* f = findActiveByName(r, p)) return f;
            continue;
        }
        std::string_view first = p.substr(0, slash);
        if (r->name != first) continue;
        SceneObject* f = slash == std::string_view::npos ? r : r->FindChild(p.substr(slash + 1));
        if (f && f->activeInHierarchy()) return f;
    }
    return nullptr;
}

// Gathers active objects with the tag, parents before children. With first set, out must start
// empty, since a non-empty list is the signal to stop.
static void collectTag(SceneObject* o, std::string_view tag, std::vector<SceneObject*>& out, bool first) {
    if (!o->activeInHierarchy()) return;
    if (o->tag == tag) {
        out.push_back(o);
        if (first) return;
    }
    for (auto& c : o->children()) {
        collectTag(c.get(), tag, out, first);
        if (first && !out.empty()) return;
    }
}

SceneObject* SceneObject::FindWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    for (SceneObject* r : World::Get().Roots()) {
        collectTag(r, tag, out, true);
        if (!out.empty()) return out.front();
    }
    return nullptr;
}

std::vector<SceneObject*> SceneObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    for (SceneObject* r : World::Get().Roots()) collectTag(r, tag, out, false);
    return out;
}

// ---------------------------------------------------------------- Component / Behaviour
Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }
RectTransform* Component::rectTransform() const { return owner_ ? owner_->rectTransform() : nullptr; }
// Gives name() and tag() something lasting to refer to when a component has no owner, as they
// return references.
static const std::string kEmpty;
const std::string& Component::name() const { return owner_ ? owner_->name : kEmpty; }
const std::string& Component::tag() const { return owner_ ? owner_->tag : kEmpty; }
bool Component::CompareTag(std::string_view t) const { return owner_ && owner_->tag == t; }

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // On an inactive object this only stores the switch; RefreshEnabled sees no change until the
    // object becomes active.
    if (!isDestroyed()) World::RefreshEnabled(this);
}

RoutineHandle MonoBehaviour::StartCoroutine(Coroutine routine) {
    // Only the object's activity is tested, so a disabled behaviour on an active object can still
    // start coroutines.
    if (isDestroyed() || !gameObject() || !gameObject()->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the object \"" + name() + "\" is inactive or destroyed");
        return {};
    }
    if (!routine.valid()) return {};
    return World::Get().routines.Start(this, std::move(routine));
}

void MonoBehaviour::StopCoroutine(RoutineHandle h) {
    auto& r = World::Get().routines;
    if (h.slot_ == 0 || h.slot_ >= r.slots.size()) return;
    auto& e = *r.slots[h.slot_];
    // A differing generation means the slot now holds another routine, so an old handle has no
    // effect. Routines owned by another component are left alone too.
    if (e.gen != h.gen_ || e.owner.get() != this) return;
    r.Stop(h);
}

// Raises the same epoch that Propagate raises on deactivation and MarkDestroyed on destruction.
void MonoBehaviour::StopAllCoroutines() { ++routineEpoch_; }

namespace {
// The parameters are taken by value so that they are kept in the coroutine frame; references would
// dangle once Invoke has returned.
Coroutine invokeAfter(std::function<void()> fn, float delay) {
    co_yield WaitForSeconds{delay};
    fn();
}
// The wait starts after each call: delay 2 and repeat 0.5 ask for calls at about 2, 2.5 and 3
// seconds. The loop has no exit of its own and lasts until the routine is stopped.
Coroutine invokeRepeating(std::function<void()> fn, float delay, float repeat) {
    co_yield WaitForSeconds{delay};
    for (;;) {
        fn();
        co_yield WaitForSeconds{repeat};
    }
}
}  // namespace

RoutineHandle MonoBehaviour::Invoke(std::function<void()> fn, float delaySeconds) {
    return StartCoroutine(invokeAfter(std::move(fn), delaySeconds));
}

RoutineHandle MonoBehaviour::InvokeRepeating(std::function<void()> fn, float delaySeconds, float repeatSeconds) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative
    // intervals.
    if (!(repeatSeconds > 0.0f)) {
        Debug::LogError("InvokeRepeating needs a repeat interval above 0 on \"" + name() + "\"");
        return {};
    }
    return StartCoroutine(invokeRepeating(std::move(fn), delaySeconds, repeatSeconds));
}

}  // namespace nf
