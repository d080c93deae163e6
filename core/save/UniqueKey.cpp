/*
 * Gives an object placed during play a fresh identity, replacing its Id.
 */
#include "core/save/UniqueKey.h"

#include "engine/serialization/Register.h"
#include "engine/util/Guid.h"

namespace game {

ENGINE_COMPONENT(UniqueKey);

void UniqueKey::GenerateRuntimePlacedKey() { _id = engine::Guid::NewText(); }

}  // namespace game
