#pragma once

// The one line a component or asset type needs to be known to content, saves and tools:
// ENGINE_COMPONENT(Door); or ENGINE_ASSET(BoolGameFlag); in the type's .cpp, at namespace scope.
// The type lists its fields with Fields(F&) and its content-callable methods with Methods(M&).

#include "engine/serialization/internal/TypeRegistry.h"

#define ENGINE_REGISTRATION_CONCAT2(a, b) a##b
#define ENGINE_REGISTRATION_CONCAT(a, b) ENGINE_REGISTRATION_CONCAT2(a, b)
/// Registers a component type for content, by its class name. One line in the type's .cpp.
#define ENGINE_COMPONENT(Type)                                                         \
    [[maybe_unused]] static const bool ENGINE_REGISTRATION_CONCAT(kRegistered, __COUNTER__) = \
        ::engine::TypeRegistry::RegisterComponent<Type>(#Type)
/// Registers an asset type for content, by its class name. One line in the type's .cpp.
#define ENGINE_ASSET(Type)                                                             \
    [[maybe_unused]] static const bool ENGINE_REGISTRATION_CONCAT(kRegistered, __COUNTER__) = \
        ::engine::TypeRegistry::RegisterAsset<Type>(#Type)
