#pragma once
// The first live component of type T on an object, looked up once and kept for the frames
// after: a binder that copies values onto a renderer every frame asks
//
//   CachedComponent<SpriteRenderer> renderer_;
//   if (SpriteRenderer* r = renderer_.On(part.get())) r->color = tint;
//
// and pays one handle check, not a GetComponent. The answer is looked up again when the object
// is another one (by handle: a new object in a reused slot is another one), when a component
// was added to it since, or when the kept component is being destroyed or gone; so it is always
// what GetComponent<T>() would answer. Main thread only.
#include <cstdint>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace nf {

template <class T>
class CachedComponent {
public:
    T* On(SceneObject* o) {
        if (!o) return nullptr;
        // A kept component that is still on o is still its first T: components are only ever
        // added after the existing ones.
        if (T* t = target_.get(); t && !t->isDestroyed() && t->gameObject() == o) return t;
        const uint64_t key = Handle<SceneObject>(o).key();
        const uint64_t stamp = o->componentsStamp();
        if (!found_ && key == objectKey_ && stamp == stamp_) return nullptr;   // none then, none added since
        T* t = o->GetComponent<T>();
        objectKey_ = key;
        stamp_ = stamp;
        target_ = t;
        found_ = t != nullptr;
        return t;
    }

private:
    uint64_t objectKey_ = 0;
    uint64_t stamp_ = 0;
    Handle<T> target_;
    bool found_ = false;
};

}  // namespace nf
