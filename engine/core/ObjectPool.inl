#pragma once

#include "engine/Log.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <concepts>
#include <type_traits>

namespace engine {

namespace detail {

template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
    using Target = U;
};

template <class T>
struct IsOwningPointer : std::false_type {};
template <class U>
struct IsOwningPointer<std::shared_ptr<U>> : std::true_type {};
template <class U, class D>
struct IsOwningPointer<std::unique_ptr<U, D>> : std::true_type {};

// Handles and pointers are alive while they point somewhere; plain values always are.
template <class T>
bool PoolItemAlive(const T& item) {
    if constexpr (IsRef<T>::value || IsOwningPointer<T>::value || std::is_pointer_v<T>) {
        return static_cast<bool>(item);
    } else {
        return true;
    }
}

template <class T>
void DestroyPoolItem(T& item) {
    if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        if constexpr (std::is_base_of_v<Component, Target>) {
            if (item) Object::Destroy(item->gameObject());
        } else {
            Object::Destroy(item.Get());
        }
    } else if constexpr (IsOwningPointer<T>::value) {
        item.reset();
    }
}

}  // namespace detail

template <class T>
ObjectPool<T>::ObjectPool(ObjectPoolDef<T> def) : _def(std::move(def)) {
    if (!_def.create) Log::Error("{}: made without a create function; Get hands out empty items", _def.name);
}

template <class T>
T ObjectPool<T>::Get() {
    while (!_idle.empty()) {
        T item = TakeIdle();
        if (!IsAlive(item)) {
            // Destroyed behind the pool's back (a scene unload, a stray Destroy).
            if (_countAll > 0) --_countAll;
            continue;
        }
        if (_def.onGet) _def.onGet(item);
        return item;
    }
    T item = _def.create ? _def.create() : T{};
    ++_countAll;
    if (_def.onGet) _def.onGet(item);
    return item;
}

template <class T>
bool ObjectPool<T>::Release(T item) {
    if (!IsAlive(item)) {
        Log::Error("{}: refused an item that no longer exists", _def.name);
        return false;
    }
    if (_def.collectionCheck && IsIdle(item)) {
        Log::Error("{}: refused an item released twice; it is already idle in the pool", _def.name);
        return false;
    }
    if (_def.onRelease) _def.onRelease(item);
    if (_idle.size() < _def.maxIdle) {
        _idle.push_back(std::move(item));
    } else {
        DestroyItem(item);
    }
    return true;
}

template <class T>
void ObjectPool<T>::Clear() {
    while (!_idle.empty()) {
        T item = TakeIdle();
        if (IsAlive(item)) {
            DestroyItem(item);
        } else if (_countAll > 0) {
            --_countAll;
        }
    }
}

template <class T>
T ObjectPool<T>::TakeIdle() {
    if (_def.order == PoolOrder::FirstReleasedFirst) {
        T item = std::move(_idle.front());
        _idle.pop_front();
        return item;
    }
    T item = std::move(_idle.back());
    _idle.pop_back();
    return item;
}

template <class T>
bool ObjectPool<T>::IsAlive(const T& item) const {
    return _def.isAlive ? _def.isAlive(item) : detail::PoolItemAlive(item);
}

template <class T>
bool ObjectPool<T>::IsIdle(const T& item) const {
    if constexpr (std::equality_comparable<T>) {
        return std::find(_idle.begin(), _idle.end(), item) != _idle.end();
    } else {
        return false;
    }
}

template <class T>
void ObjectPool<T>::DestroyItem(T& item) {
    if (_def.onDestroy) {
        _def.onDestroy(item);
    } else {
        detail::DestroyPoolItem(item);
    }
    if (_countAll > 0) --_countAll;
}

}  // namespace engine
