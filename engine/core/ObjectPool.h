#pragma once

#include "engine/core/Ref.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace engine {

/// Which idle item Get hands out first.
enum class PoolOrder {
    LastReleasedFirst,   // a stack: the warmest item comes back first
    FirstReleasedFirst,  // a queue: items are reused in the order they were released
};

/// How a pool makes, hands out, takes back and gets rid of its items. Only `create` is
/// required. For a pool of Ref<T> the defaults fit engine objects: an idle item whose object
/// was destroyed elsewhere is skipped, and an item beyond the idle capacity is destroyed (a
/// component's whole game object). A pool of raw pointers must say how to destroy them.
template <class T>
struct ObjectPoolDef {
    std::function<T()> create;
    std::function<void(T&)> onGet;
    std::function<void(T&)> onRelease;
    /// An item released beyond the idle capacity, or dropped by Clear.
    std::function<void(T&)> onDestroy;
    /// Whether an item can still be handed out or taken back.
    std::function<bool(const T&)> isAlive;
    /// Refuse, with a logged error, an item that is already idle in the pool.
    bool collectionCheck = true;
    /// Idle items kept for reuse; released items beyond it are destroyed.
    size_t maxIdle = 10;
    PoolOrder order = PoolOrder::LastReleasedFirst;
    /// Names the pool in logged errors.
    std::string name = "Object pool";
};

/// Reuses items that are expensive to make (sound sources, timers, effect objects). Get takes
/// an idle item or creates one (there is no limit on items in use); Release takes it back. With
/// the collection check on, an item released twice sits in the pool once, so it is never handed
/// to two owners. The destructor forgets idle items without destroying them (engine objects die
/// with their scene; owning pointers free themselves); Clear destroys them. Main thread only.
template <class T>
class ObjectPool {
public:
    explicit ObjectPool(ObjectPoolDef<T> def);
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    T Get();
    /// False (and a logged error) when the item is refused: already idle, or no longer alive.
    bool Release(T item);
    /// Destroys every idle item.
    void Clear();

    size_t CountInactive() const { return _idle.size(); }
    /// Items made by the pool and not destroyed by it, idle or in use.
    size_t CountAll() const { return _countAll; }
    size_t CountActive() const { return _countAll > _idle.size() ? _countAll - _idle.size() : 0; }
    const ObjectPoolDef<T>& Def() const { return _def; }

private:
    T TakeIdle();
    bool IsAlive(const T& item) const;
    bool IsIdle(const T& item) const;
    void DestroyItem(T& item);

    ObjectPoolDef<T> _def;
    std::deque<T> _idle;
    size_t _countAll = 0;
};

}  // namespace engine

#include "engine/core/ObjectPool.inl"
