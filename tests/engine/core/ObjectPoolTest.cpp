/*
 * Exercises an object pool through its definition of callbacks, idle capacity and reuse order. The
 * first tests pool plain shared items and count callbacks through Counted; the last pools
 * components, whose game objects can die while they sit idle. An item moves from create through
 * Get and Release and back, or is destroyed when the idle list is full or cleared.
 */
#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectPool.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine {
namespace {

struct Item {
    int id = 0;
};
using ItemPtr = std::shared_ptr<Item>;

/// A pool of plain items that notes what it does to them.
struct Counted {
    int created = 0;
    int got = 0;
    int released = 0;
    std::vector<int> destroyed;

    ObjectPoolDef<ItemPtr> Def(size_t maxIdle = 10, PoolOrder order = PoolOrder::LastReleasedFirst) {
        ObjectPoolDef<ItemPtr> def;
        // The callbacks capture this, so a Counted must outlive its pool; the tests declare it
        // first for that reason. Ids follow creation order from 1.
        def.create = [this] { return std::make_shared<Item>(Item{++created}); };
        def.onGet = [this](ItemPtr&) { ++got; };
        def.onRelease = [this](ItemPtr&) { ++released; };
        def.onDestroy = [this](ItemPtr& item) { destroyed.push_back(item->id); };
        def.maxIdle = maxIdle;
        def.order = order;
        return def;
    }
};

TEST(ObjectPoolTest, ReleasedItemsAreReusedWithTheirCallbacks) {
    Counted log;
    ObjectPool<ItemPtr> pool(log.Def());
    ItemPtr first = pool.Get();
    EXPECT_TRUE(pool.Release(first));
    EXPECT_EQ(pool.CountInactive(), 1u);
    EXPECT_EQ(pool.Get(), first);
    // The only idle item was taken by the line above, so this Get has to create a second one. That
    // makes two created, three handed out and one released.
    EXPECT_NE(pool.Get(), first);
    EXPECT_EQ(log.created, 2);
    EXPECT_EQ(log.got, 3);
    EXPECT_EQ(log.released, 1);
    EXPECT_EQ(pool.CountAll(), 2u);
    EXPECT_EQ(pool.CountActive(), 2u);
}

TEST(ObjectPoolTest, ItemsReleasedBeyondTheIdleCapacityAreDestroyed) {
    Counted log;
    ObjectPool<ItemPtr> pool(log.Def(2));
    // A braced list is evaluated left to right, so the items have ids 1, 2 and 3 in order.
    std::vector<ItemPtr> taken{pool.Get(), pool.Get(), pool.Get()};
    for (auto& item : taken) pool.Release(item);
    EXPECT_EQ(pool.CountInactive(), 2u);
    EXPECT_EQ(log.destroyed, (std::vector<int>{3}));
    // The surplus item 3 still gets its release callback before it is destroyed.
    EXPECT_EQ(log.released, 3);
    EXPECT_EQ(pool.CountAll(), 2u);
    pool.Clear();
    // Clear destroys the idle items too, here the last released first: 2, then 1.
    EXPECT_EQ(log.destroyed, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(pool.CountAll(), 0u);
}

TEST(ObjectPoolTest, ADoubleReleaseIsRefusedSoTheItemIsNeverHandedOutTwice) {
    Counted log;
    ObjectPool<ItemPtr> pool(log.Def());
    ItemPtr item = pool.Get();
    LogCapture capture;
    EXPECT_TRUE(pool.Release(item));
    EXPECT_FALSE(pool.Release(item));
    EXPECT_TRUE(capture.Contains("released twice", spdlog::level::err));
    EXPECT_EQ(pool.CountInactive(), 1u);
    // The refused release runs no callback and leaves the idle count at one.
    EXPECT_EQ(log.released, 1);
    ItemPtr a = pool.Get();
    ItemPtr b = pool.Get();
    // Had the item been stored twice, both calls would return it; instead b is newly created.
    EXPECT_NE(a, b);
}

TEST(ObjectPoolTest, TheOrderDecidesWhichIdleItemComesBackFirst) {
    struct Case {
        PoolOrder order;
        std::vector<int> handedOut;
    };
    for (const Case& c : {Case{PoolOrder::LastReleasedFirst, {2, 1}}, Case{PoolOrder::FirstReleasedFirst, {1, 2}}}) {
        Counted log;
        ObjectPool<ItemPtr> pool(log.Def(10, c.order));
        ItemPtr one = pool.Get();
        ItemPtr two = pool.Get();
        pool.Release(one);
        pool.Release(two);
        // Item 1 went back before item 2, so last-first gives 2, 1 and first-first gives 1, 2.
        EXPECT_EQ((std::vector<int>{pool.Get()->id, pool.Get()->id}), c.handedOut);
    }
}

class Pooled : public Component {};

class ObjectPoolOfComponentsTest : public testsupport::EngineTest {
protected:
    ObjectPool<Ref<Pooled>> MakePool(size_t maxIdle) {
        ObjectPoolDef<Ref<Pooled>> def;
        def.create = [] { return Ref<Pooled>(GameObject::Create("Pooled")->AddComponent<Pooled>()); };
        def.onGet = [](Ref<Pooled>& p) { p->gameObject()->SetActive(true); };
        def.onRelease = [](Ref<Pooled>& p) { p->gameObject()->SetActive(false); };
        def.maxIdle = maxIdle;
        // No onDestroy is set, yet the surplus object is expected to go, so the pool destroys it
        // by itself.
        return ObjectPool<Ref<Pooled>>(std::move(def));
    }
};

TEST_F(ObjectPoolOfComponentsTest, TheSurplusObjectIsDestroyedAndDeadIdleOnesAreSkipped) {
    ObjectPool<Ref<Pooled>> pool = MakePool(1);
    Ref<Pooled> kept = pool.Get();
    Ref<Pooled> surplus = pool.Get();
    // Fills the single idle slot, which leaves no room for surplus.
    pool.Release(kept);
    pool.Release(surplus);
    EXPECT_FALSE(kept->gameObject()->activeSelf());
    Step();
    EXPECT_TRUE(kept);
    EXPECT_FALSE(surplus) << "its game object went at the end of the frame";

    // Kills the item while it lies idle in the pool. The next Get has to pass over it and create
    // another, leaving nothing idle.
    Object::Destroy(kept->gameObject());
    Step();
    Ref<Pooled> fresh = pool.Get();
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->gameObject()->activeSelf());
    EXPECT_EQ(pool.CountInactive(), 0u);

    LogCapture capture;
    EXPECT_FALSE(pool.Release(kept));
    EXPECT_TRUE(capture.Contains("refused an item that no longer exists", spdlog::level::err));
}

}  // namespace
}  // namespace engine
