#pragma once
// Engine objects and generation-checked weak handles.
//
// Every engine object (scene objects and components) takes a slot in one process-wide slot
// table. A Handle<T> remembers the slot and its generation; it reads as null once the target
// is destroyed, even if the slot is reused later.
//
// Destroyed but not yet removed: a handle reads null IMMEDIATELY when Destroy() is called,
// not at the end of the frame. The object also leaves every query at once (Find,
// GetComponent*, FindObjectsOfType, child lists and sibling indices) and gets no further
// Update/LateUpdate/routine steps. Its memory lives until the end-of-frame destroy phase,
// where OnDisable/OnDestroy run, so a raw pointer obtained earlier in the current call stays
// safe to touch until that call returns.
//
// Raw pointers (from get(), Find, GetComponent, AddComponent) are valid only for the current
// call; keep a Handle for anything that outlives it.
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

namespace nf {

class Object;

namespace detail {
struct Slot {
    Object* ptr = nullptr;
    uint32_t gen = 1;
};
struct SlotTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used: a zero handle is null
    std::vector<uint32_t> freeList;
};
SlotTable& Slots();
}  // namespace detail

// Base of every engine object.
class Object {
public:
    Object();
    // Copies get their own slot: copying an object never copies its identity.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    // Unique while the object lives (slot and generation packed).
    uint64_t GetInstanceID() const { return (uint64_t(gen_) << 32) | slot_; }
    // True from the moment Destroy/DestroyImmediate was called on it (or on an ancestor).
    bool isDestroyed() const { return destroyed_; }

protected:
    // Makes every handle to this object read null from now on.
    void Invalidate();

private:
    template <class T> friend class Handle;
    friend class HandleBase;
    friend struct World;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
    bool destroyed_ = false;
};

// Type-erased part of a handle (used by field visitors).
class HandleBase {
public:
    Object* object() const {
        auto& t = detail::Slots().slots;
        if (slot_ == 0 || slot_ >= t.size()) return nullptr;
        const auto& s = t[slot_];
        return s.gen == gen_ ? s.ptr : nullptr;
    }
    void reset(Object* o = nullptr) {
        if (o && !o->destroyed_) {
            slot_ = o->slot_;
            gen_ = o->gen_;
        } else {
            slot_ = gen_ = 0;
        }
    }
    // True while the target lives (not destroyed, not yet removed).
    bool alive() const { return object() != nullptr; }
    // Equality, hashing and ordering are all on the key (slot and generation), never on
    // liveness: two handles to two different objects stay two keys after both die.
    bool operator==(const HandleBase& o) const { return key() == o.key(); }
    uint64_t key() const { return (uint64_t(gen_) << 32) | slot_; }
    bool operator<(const HandleBase& o) const { return key() < o.key(); }

protected:
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

template <class T>
class Handle : public HandleBase {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) { reset(ToObject(p)); }
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Handle(const Handle<U>& o) {
        reset(ToObject(static_cast<T*>(o.get())));
    }

    // The target, or nullptr once it is destroyed. Valid only for the current call.
    T* get() const {
        Object* o = object();
        if (!o) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(o);
        } else {
            // Interface handles remember their cast for the slot and generation they hold,
            // so a handle read every frame casts once.
            if (cachedCast_ && cachedKey_ == key()) return static_cast<T*>(cachedCast_);
            T* cast = dynamic_cast<T*>(o);
            cachedCast_ = cast;
            cachedKey_ = key();
            return cast;
        }
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return object() != nullptr; }
    bool operator==(std::nullptr_t) const { return object() == nullptr; }
    bool operator==(const Handle& o) const { return key() == o.key(); }
    bool operator==(const T* p) const { return get() == p; }

    // A handle to the same object as another type (null when it is not one).
    template <class U>
    Handle<U> As() const {
        return Handle<U>(dynamic_cast<U*>(get()));
    }

private:
    // Used by interface handles only (see get()).
    mutable void* cachedCast_ = nullptr;
    mutable uint64_t cachedKey_ = 0;

    static Object* ToObject(T* p) {
        if (!p) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) return p;
        else return dynamic_cast<Object*>(p);
    }
};

}  // namespace nf

// Handles can key maps and sets (pools, subscriber lists). The hash and equality are the slot
// identity, so both stay stable after the target dies; use alive() (or == nullptr) for liveness.
template <class T>
struct std::hash<nf::Handle<T>> {
    size_t operator()(const nf::Handle<T>& h) const noexcept { return std::hash<uint64_t>()(h.key()); }
};
