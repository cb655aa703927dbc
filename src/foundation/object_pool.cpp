#include "foundation/object_pool.hpp"

#include <algorithm>

namespace nf {

SceneObject* ObjectPool::TakeFromPool() {
    while (!free_.empty()) {
        Handle<SceneObject> h = free_.front();
        free_.pop_front();
        if (!h) continue;  // destroyed elsewhere
        active_.push_back(h);
        h->SetActive(true);
        return h.get();
    }
    return nullptr;
}

void ObjectPool::AddActive(SceneObject* obj) { active_.emplace_back(obj); }

void ObjectPool::ReturnToPool(SceneObject* obj) {
    Handle<SceneObject> h(obj);
    auto it = std::find(active_.begin(), active_.end(), h);
    if (it != active_.end()) active_.erase(it);
    free_.push_back(h);
}

void ObjectPool::ReturnToPool(SceneObject* obj, bool active) {
    if (obj) obj->SetActive(active);
    ReturnToPool(obj);
}

void ObjectPool::ReturnAllToPool() {
    for (auto& h : active_)
        if (h) h->SetActive(false);
    for (auto& h : active_) free_.push_back(h);
    active_.clear();
}

void ObjectPool::DestroyAll() {
    for (auto& h : active_)
        if (h) DestroyImmediate(h.get());
    for (auto& h : free_)
        if (h) DestroyImmediate(h.get());
    active_.clear();
    free_.clear();
}

}  // namespace nf
