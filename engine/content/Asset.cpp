/*
 * Answers label and type queries on an asset and passes a destroy request to the content store,
 * which unloads and frees it.
 */
#include "engine/content/Asset.h"

#include "engine/content/ContentStore.h"
#include "engine/core/Engine.h"
#include "engine/serialization/internal/TypeRegistry.h"
#include "engine/util/TypeName.h"

#include <algorithm>

namespace engine {

bool Asset::HasLabel(std::string_view label) const {
    return std::find(_labels.begin(), _labels.end(), label) != _labels.end();
}

std::string Asset::TypeName() const {
    // A type without a registry entry falls back to its C++ class name.
    if (const TypeInfo* type = TypeRegistry::Of(*this)) return type->name;
    return DemangledTypeName(typeid(*this));
}

void Asset::OnDestroyRequested() { Engine::Current().content().Release(this); }

}  // namespace engine
