#pragma once
// The active-and-enabled components of one type, kept by the type's own OnEnable/OnDisable,
// so that a query asked every frame (the main camera, the canvases, the layout drivers) reads a
// short list instead of walking every object of the scene:
//
//   void Camera::OnEnable() { Enabled().Add(this); }
//   void Camera::OnDisable() { Enabled().Remove(this); }
//   for (Camera* c : Enabled().InHierarchyOrder()) ...
//
// Entries are handles: a component that is gone, or being destroyed, is never answered.
// InHierarchyOrder() gives the order a depth-first walk of the scene roots (then the
// DontDestroyOnLoad roots) would meet them in. Main thread only.
#include <algorithm>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace nf {

namespace detail {
// Sorts components into the order a depth-first walk of detail::SceneRoots() meets their objects
// (components of one object keep their relative order).
void SortInHierarchyOrder(std::vector<Component*>& components);
}  // namespace detail

template <class T>
class EnabledList {
public:
    void Add(T* c) {
        Remove(c);
        list_.emplace_back(c);
    }
    void Remove(T* c) {
        std::erase_if(list_, [c](const Handle<T>& h) {
            T* t = h.get();
            return !t || t == c;
        });
    }
    void Clear() { list_.clear(); }
    // Live entries that are still active and enabled, in hierarchy order.
    std::vector<T*> InHierarchyOrder() const {
        std::vector<Component*> live;
        live.reserve(list_.size());
        for (const Handle<T>& h : list_)
            if (T* t = h.get(); t && !t->isDestroyed() && t->isActiveAndEnabled()) live.push_back(t);
        if (live.size() > 1) detail::SortInHierarchyOrder(live);
        std::vector<T*> out;
        out.reserve(live.size());
        for (Component* c : live) out.push_back(static_cast<T*>(c));
        return out;
    }
    // Calls fn(T*) for each live, active and enabled entry, in the order they were enabled.
    template <class F>
    void ForEach(F&& fn) const {
        for (const Handle<T>& h : list_)
            if (T* t = h.get(); t && !t->isDestroyed() && t->isActiveAndEnabled()) fn(t);
    }
    bool empty() const { return list_.empty(); }

private:
    std::vector<Handle<T>> list_;
};

}  // namespace nf
