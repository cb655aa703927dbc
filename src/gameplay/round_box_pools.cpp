/*
 * Gives the round one view over its pools, which it holds by reference and does not own. Walks go
 * from pool to active object to box, with each box found by component lookup once and then kept in
 * a map under the object's handle key.
 */
#include "gameplay/round_box_pools.hpp"

#include "gameplay/box_base.hpp"

namespace nf {

BoxBase* RoundBoxPools::BoxOf(const Handle<SceneObject>& obj) {
    auto it = boxOf_.find(obj.key());
    if (it != boxOf_.end()) return it->second.get();
    SceneObject* o = obj.get();
    BoxBase* b = o ? o->GetComponent<BoxBase>() : nullptr;
    // Only a found box is remembered, so an object without one is looked up again on the next
    // call.
    if (b) boxOf_.emplace(obj.key(), b);
    return b;
}

void RoundBoxPools::ForEachActiveIn(ObjectPool& pool, const std::function<void(BoxBase*)>& fn) {
    for (const Handle<SceneObject>& entry : pool.activeObjects()) {
        SceneObject* o = entry.get();
        if (!o || !o->activeSelf()) continue;
        if (BoxBase* b = BoxOf(entry)) fn(b);
    }
}

void RoundBoxPools::ForEachActive(const std::function<void(BoxBase*)>& fn, bool includeShort, bool includeLong) {
    if (includeShort) {
        ForEachActiveIn(short_, fn);
        for (auto& [key, pool] : special_) ForEachActiveIn(*pool, fn);
    }
    if (includeLong) ForEachActiveIn(long_, fn);
}

ObjectPool& RoundBoxPools::Special(const std::string& key) {
    // Indexing inserts an empty slot for a new key, which the next line fills.
    auto& slot = special_[key];
    if (!slot) slot = std::make_unique<ObjectPool>();
    return *slot;
}

void RoundBoxPools::Clear(bool destroy) {
    auto apply = [destroy](ObjectPool& p) { destroy ? p.DestroyAll() : p.ReturnAllToPool(); };
    apply(short_);
    apply(long_);
    apply(num_);
    for (auto& [key, pool] : special_) apply(*pool);
    // Only destruction makes the remembered boxes stale; returned objects keep theirs for the next
    // use.
    if (destroy) boxOf_.clear();
}

void RoundBoxPools::ReturnNoteBoxes() {
    short_.ReturnAllToPool();
    long_.ReturnAllToPool();
    num_.ReturnAllToPool();
    for (auto& [key, pool] : special_) pool->ReturnAllToPool();
}

}  // namespace nf
