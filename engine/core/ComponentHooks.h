#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

class Collision;
class Component;

/// Which per-frame hooks a component type overrides; only those land in the update lists (or,
/// for collision stays, get the physics world's reports).
enum HookMask : uint32_t {
    kHookNone = 0,
    kHookFixedUpdate = 1u << 0,
    kHookUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
    /// Collision stays are only gathered for pairs where some component hears them.
    kHookCollisionStay = 1u << 3,
};

/// The hook mask of a component type, worked out from which hooks the type overrides.
template <class T>
constexpr uint32_t HooksOf() {
    uint32_t mask = kHookNone;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) mask |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionStay), void (Component::*)(const Collision&)>)
        mask |= kHookCollisionStay;
    return mask;
}

/// The start order a component type declares with `static constexpr int kStartOrder`, else 0.
template <class T>
constexpr int StartOrderOf() {
    if constexpr (requires { T::kStartOrder; }) {
        return T::kStartOrder;
    } else {
        return 0;
    }
}

}  // namespace engine
