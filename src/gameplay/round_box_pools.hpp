#pragma once
// The round's note-box pools as one set: the short, long and number pools and the pools of
// mapped note templates. Finds the box of each pooled object once, walks the active boxes in
// the order the touch tests scan them, and empties every pool at once.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "foundation/object_pool.hpp"

namespace nf {

class BoxBase;

class RoundBoxPools {
public:
    using PoolMap = std::map<std::string, std::unique_ptr<ObjectPool>>;
    RoundBoxPools(ObjectPool& shortPool, ObjectPool& longPool, ObjectPool& numPool, PoolMap& special)
        : short_(shortPool), long_(longPool), num_(numPool), special_(special) {}

    // The box of a pooled object (found once per object), or nullptr.
    BoxBase* BoxOf(const Handle<SceneObject>& obj);
    // Every active box: the short pool, then each special pool, then the long pool.
    void ForEachActive(const std::function<void(BoxBase*)>& fn, bool includeShort, bool includeLong);
    // The pool of mapped boxes with this key, made on first use.
    ObjectPool& Special(const std::string& key);
    // Destroys every box of every pool (true) or returns them all to their pools (false).
    void Clear(bool destroy);
    // Returns every box of every pool but the number pool (a time skip).
    void ReturnNoteBoxes();

private:
    void ForEachActiveIn(ObjectPool& pool, const std::function<void(BoxBase*)>& fn);
    ObjectPool& short_;
    ObjectPool& long_;
    ObjectPool& num_;
    PoolMap& special_;
    std::unordered_map<uint64_t, Handle<BoxBase>> boxOf_;
};

}  // namespace nf
