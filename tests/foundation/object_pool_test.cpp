/*
 * Moves scene objects between a pool's free and active lists and checks their order, visibility
 * and destruction. Taking hands out the oldest free object and activates it, and returning appends
 * to the end of the free list. The pool creates nothing itself, so an empty one yields null.
 */
#include <gtest/gtest.h>

#include "engine/core/harness.hpp"
#include "foundation/object_pool.hpp"

namespace {

using nf::ObjectPool;
using nf::SceneObject;

class ObjectPoolTest : public ::testing::Test {
protected:
    nf::HeadlessHarness h;
    SceneObject* Make(const char* name) { return SceneObject::Create(name); }
    // Unwraps the pool's handles into plain pointers so that the order can be compared directly.
    static std::vector<SceneObject*> Free(const ObjectPool& p) {
        std::vector<SceneObject*> out;
        for (auto& x : p.freeObjects()) out.push_back(x.get());
        return out;
    }
};

TEST_F(ObjectPoolTest, NewAndDestroyedOnlyPoolsGiveNothing) {
    ObjectPool p;
    EXPECT_EQ(p.TakeFromPool(), nullptr);
    EXPECT_TRUE(p.freeObjects().empty());
    auto* a = Make("A");
    auto* b = Make("B");
    p.ReturnToPool(a);
    p.ReturnToPool(b);
    // The objects die while still listed as free; taking must pass over both dead entries and drop
    // them.
    nf::DestroyImmediate(a);
    nf::DestroyImmediate(b);
    EXPECT_EQ(p.TakeFromPool(), nullptr);
    EXPECT_TRUE(p.freeObjects().empty());
}

TEST_F(ObjectPoolTest, FirstReturnedIsFirstReused) {
    ObjectPool p;
    auto* a = Make("A");
    auto* b = Make("B");
    p.ReturnToPool(a, false);
    p.ReturnToPool(b, false);
    EXPECT_EQ(p.TakeFromPool(), a);
    EXPECT_TRUE(a->activeSelf());
    p.ReturnToPool(a);
    EXPECT_TRUE(a->activeSelf()) << "the one-argument form leaves it visible";
    EXPECT_EQ(Free(p), (std::vector<SceneObject*>{b, a}));
    EXPECT_EQ(p.TakeFromPool(), b);
    EXPECT_EQ(p.TakeFromPool(), a);
    // Returning twice lists it twice; returning an unknown one still appends it.
    auto* c = Make("C");
    p.ReturnToPool(c);
    p.ReturnToPool(c);
    EXPECT_EQ(Free(p), (std::vector<SceneObject*>{c, c}));
}

TEST_F(ObjectPoolTest, ReturnAllAndDestroyAll) {
    ObjectPool p;
    p.ReturnAllToPool();
    EXPECT_TRUE(p.freeObjects().empty());
    auto* a = Make("A");
    auto* b = Make("B");
    auto* c = Make("C");
    p.AddActive(a);
    p.AddActive(b);
    p.ReturnToPool(c);
    p.ReturnAllToPool();
    // c was already free, so the active objects follow it in the order they were added.
    EXPECT_EQ(Free(p), (std::vector<SceneObject*>{c, a, b}));
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(p.activeObjects().empty());
    p.TakeFromPool();  // c active again
    nf::DestroyImmediate(b);  // destroyed elsewhere: skipped
    // Covers both lists: c is active and a is free at this point.
    p.DestroyAll();
    EXPECT_TRUE(p.freeObjects().empty());
    EXPECT_TRUE(p.activeObjects().empty());
    EXPECT_EQ(SceneObject::Find("A"), nullptr);
    EXPECT_EQ(SceneObject::Find("C"), nullptr);
}

}  // namespace
