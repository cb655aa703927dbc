#pragma once
// Reuses scene objects made from one template. The pool never creates objects: the caller
// asks TakeFromPool first and, when it gives nothing, makes one from its template and
// registers it with AddActive. Free objects are handed out first-returned, first-reused.
// Entries are handles, so an object destroyed elsewhere is skipped (TakeFromPool drops it;
// ReturnAllToPool and DestroyAll skip it).
#include <deque>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace nf {

class ObjectPool {
public:
    // The next free object, activated and listed active; nullptr when none is free.
    SceneObject* TakeFromPool();
    void AddActive(SceneObject* obj);
    // Removes the first occurrence from the active list (if any) and appends it to the free
    // list; the object's active state is left as it is.
    void ReturnToPool(SceneObject* obj);
    void ReturnToPool(SceneObject* obj, bool active);
    void ReturnAllToPool();
    void DestroyAll();

    const std::deque<Handle<SceneObject>>& freeObjects() const { return free_; }
    const std::vector<Handle<SceneObject>>& activeObjects() const { return active_; }

private:
    std::deque<Handle<SceneObject>> free_;
    std::vector<Handle<SceneObject>> active_;
};

}  // namespace nf
