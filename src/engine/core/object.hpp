#pragma once
// Scene objects: a named node with a transform, ordered children and components.
//
// Objects are created active, at the root of the active scene (or under a parent):
//   SceneObject* go = SceneObject::Create("Player");
//   auto* mover = go->AddComponent<Mover>();     // Awake + OnEnable run here
//   mover->speed = 3;                            // seen by Start next frame
//   nf::Handle<Mover> keep = mover;              // keep handles, never raw pointers
//
// Templates (prefabs) are objects outside every scene: they never get callbacks and are not
// found by scene queries; Instantiate copies them into the scene.
//
// Child lists hold live objects only: Destroy() removes the object from its parent's child
// list at once (see handle.hpp for what destroyed objects answer).
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"

namespace nf {

class SceneObject : public Object {
public:
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    // A new active object at the root of the active scene, or under parent (local position 0).
    static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
    // The same with a RectTransform (for UI objects).
    static SceneObject* CreateUI(std::string name, SceneObject* parent = nullptr);
    // A template object outside every scene (never awakened; copy it with Instantiate).
    static SceneObject* CreateTemplate(std::string name, bool ui = false);

    // First active object whose hierarchy path matches "Root/Child/..." (a single name matches
    // any active object of that name, searched root by root, depth first).
    static SceneObject* Find(std::string_view pathOrName);
    static SceneObject* FindWithTag(std::string_view tag);
    static std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool isTemplate() const { return template_; }
    bool CompareTag(std::string_view t) const { return tag == t; }

    Transform* transform() const { return transform_; }
    RectTransform* rectTransform() const;

    SceneObject* parent() const { return parent_; }
    // Moves this object under parent (nullptr: scene root) as its last child.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    SceneObject* GetChild(int index) const;
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    std::vector<SceneObject*> activeChildren() const;
    int GetSiblingIndex() const;
    // Clamped to the valid range. Works for scene roots too.
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Descendant by slash path relative to this object ("Group/Highscore"), inactive included.
    SceneObject* FindChild(std::string_view path) const;
    // First descendant (depth first) with this name, inactive included; self not included.
    SceneObject* FindDeep(std::string_view name) const;
    // "Root/Child/Grandchild".
    std::string path() const;
    SceneObject* root();
    bool IsChildOf(const SceneObject* ancestor) const;   // true for self too

    template <class T> T* AddComponent();
    // Adds a registered component type by name (nullptr and an error log when unknown).
    Component* AddComponent(const ComponentType& type);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    Component* GetComponent(std::string_view typeName) const;
    // Live components in order (the transform first).
    std::vector<Component*> components() const;
    // Changes whenever a component is added (the creation stamp of the last one attached):
    // lets a cached lookup know that its answer still stands.
    uint64_t componentsStamp() const { return components_.empty() ? 0 : components_.back()->seq_; }

    ~SceneObject() override;

private:
    friend struct World;
    friend class Transform;
    friend void Destroy(Object* target, float delaySeconds);
    friend void DestroyImmediate(Object* target);
    friend void DontDestroyOnLoad(Object* target);
    SceneObject() = default;
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
    Component* attach(std::unique_ptr<Component> c, const ComponentType& type, bool runLifecycle);

    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool template_ = false;
    bool persistent_ = false;   // DontDestroyOnLoad root
};

// ---- free functions --------------------------------------------------------------------

// Deep copy of an object tree with its components and field values. Handle fields that point
// inside the copied tree point at the copies; others keep their targets. The copy goes under
// parent (or the active scene's root), keeps its local transform (or takes position/rotation
// in world space), is named like the original (no suffix), and wakes if active.
SceneObject* Instantiate(const SceneObject* original, SceneObject* parent = nullptr, bool worldPositionStays = false);
SceneObject* Instantiate(const SceneObject* original, const glm::vec3& position, const glm::quat& rotation,
                         SceneObject* parent = nullptr);
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, SceneObject* parent = nullptr) {
    if (!original) return nullptr;
    SceneObject* copy = Instantiate(original->gameObject(), parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}

// Deferred to the end-of-frame destroy phase (or delaySeconds of scaled time later).
void Destroy(Object* target, float delaySeconds = 0.0f);
template <class T> void Destroy(const Handle<T>& h, float delaySeconds = 0.0f) { Destroy(h.object(), delaySeconds); }
template <class T> void DestroyImmediate(const Handle<T>& h) { DestroyImmediate(h.object()); }
// Runs OnDisable/OnDestroy and frees now. On an object with a callback of its own (or of an
// object under it) still running, it logs an error naming the object and falls back to Destroy:
// the object leaves every query at once and is freed at the end of the frame.
void DestroyImmediate(Object* target);
// Moves a root object (or the root of this object) to the set that survives scene changes.
void DontDestroyOnLoad(Object* target);

template <class T> T* FindObjectOfType(bool includeInactive = false);
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);

// ---- internals needed by the templates below ---------------------------------------------
namespace detail {
// Roots of the loaded scene, then the DontDestroyOnLoad roots.
std::vector<SceneObject*> SceneRoots();
}  // namespace detail

}  // namespace nf

#include "engine/core/transform.hpp"

namespace nf {

namespace detail {
// The slot of T in ComponentType::isA, given out on first use.
inline size_t NextIsASlot() {
    static size_t next = 0;
    return next++;
}
template <class T>
size_t IsASlot() {
    static const size_t slot = NextIsASlot();
    return slot;
}

// dynamic_cast<T*>(c) without the cast's class-hierarchy walk: whether a component is a T
// depends only on its dynamic type, so the answer is learnt once per component type and kept
// on its ComponentType (an array read, not a lookup, in the frame's GetComponent and
// FindObjectsOfType calls). A T that derives from Component is then reached with a
// static_cast; an interface with the dynamic_cast. Main thread only, like every engine object.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        std::vector<unsigned char>& isA = c->type().isA;
        const size_t slot = IsASlot<T>();
        if (slot >= isA.size()) isA.resize(slot + 1, 0);
        unsigned char& known = isA[slot];
        if (known == 0) known = dynamic_cast<T*>(c) != nullptr ? 1 : 2;
        if (known != 1) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>) return static_cast<T*>(c);
        else return dynamic_cast<T*>(c);
    }
}
}  // namespace detail

template <class T>
T* SceneObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    static_assert(!std::is_base_of_v<Transform, T>, "an object has exactly one transform");
    const ComponentType& type = ComponentRegistry::Of<T>();
    return static_cast<T*>(attach(std::unique_ptr<Component>(new T()), type, true));
}

template <class T>
T* SceneObject::GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) {
        return transform_;
    } else {
        for (auto& c : components_)
            if (!c->isDestroyed())
                if (auto* t = detail::ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->isDestroyed())
            if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void SceneObject::collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_ && !template_) return;
    for (auto& c : components_)
        if (!c->isDestroyed())
            if (auto* t = detail::ComponentAs<T>(c.get())) {
                out.push_back(t);
                if (firstOnly) return;
            }
    for (auto& ch : children_) {
        ch->collectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return owner_ ? owner_->GetComponent<T>() : nullptr; }
template <class T> std::vector<T*> Component::GetComponents() const { return owner_ ? owner_->GetComponents<T>() : std::vector<T*>{}; }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return owner_ ? owner_->GetComponentInChildren<T>(inc) : nullptr; }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return owner_ ? owner_->GetComponentsInChildren<T>(inc) : std::vector<T*>{};
}
template <class T> T* Component::GetComponentInParent() const { return owner_ ? owner_->GetComponentInParent<T>() : nullptr; }

template <class T>
T* FindObjectOfType(bool includeInactive) {
    for (SceneObject* r : detail::SceneRoots())
        if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (SceneObject* r : detail::SceneRoots()) {
        auto part = r->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

template <class T>
Object* ResolveHandleTarget(SceneObject* obj) {
    if (!obj) return nullptr;
    if constexpr (std::is_same_v<T, SceneObject>) return obj;
    else {
        T* t = obj->GetComponent<T>();
        if constexpr (std::is_base_of_v<Object, T>) return t;
        else return dynamic_cast<Object*>(t);
    }
}

}  // namespace nf
