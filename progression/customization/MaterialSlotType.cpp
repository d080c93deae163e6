/*
 * Takes a material slot's default material from its preview model.
 */
#include "progression/customization/MaterialSlotType.h"

#include "engine/content/PrefabTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(MaterialSlotType);

// A missing key, model or renderer gives null, which replaces any earlier default. ItemManager
// compares this pointer to find the slot.
void MaterialSlotType::SetDefaultMaterial() {
    engine::GameObject* preview = _previewMesh.empty() ? nullptr : engine::PrefabTemplates::Get(_previewMesh);
    auto* renderer = preview ? preview->GetComponentInChildren<engine::SkinnedMeshRenderer>(true) : nullptr;
    _defaultMaterial = renderer ? renderer->sharedMaterial() : nullptr;
}

}  // namespace game
