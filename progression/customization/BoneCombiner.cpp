/*
 * Attaches part models to a character by giving copies of their skinned renderers the character's
 * own bones. The constructor maps the rig's transforms by name once, so bones added or renamed
 * later are not found. AddLimb then copies a model's renderers through ProcessBoneObject, which
 * looks up each bone name and fills a buffer kept between calls. The copies share the source's
 * mesh and materials, and the model itself is left unchanged.
 */
#include "progression/customization/BoneCombiner.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace game {

namespace {

// Walks the whole tree depth first. On a duplicate name, the first transform keeps the entry and
// valid turns false. The walk goes on, but later duplicates are not logged.
void MapBelow(engine::Transform& parent, std::map<std::string, engine::Ref<engine::Transform>>& names, bool& valid,
              const engine::Transform& root) {
    for (engine::Transform* child : parent.Children()) {
        const std::string& name = child->gameObject()->name();
        if (!names.emplace(name, child).second && valid) {
            valid = false;
            engine::Log::Error("The rig '{}' has two transforms named '{}'; no parts can be bound to it by bone name",
                               root.gameObject()->Path(), name);
        }
        MapBelow(*child, names, valid, root);
    }
}

}  // namespace

BoneCombiner::BoneCombiner(engine::Transform* rigRoot) : _transform(rigRoot) {
    // Only descendants are mapped, not the root's own name. With a null root, _valid stays true,
    // and AddLimb refuses because it finds no rig.
    if (rigRoot) MapBelow(*rigRoot, _rootBoneDictionary, _valid, *rigRoot);
}

engine::Transform* BoneCombiner::AddLimb(engine::GameObject* model, const std::vector<std::string>& boneNames) {
    engine::Transform* rig = _transform.Get();
    if (!rig || !_valid) {
        engine::Log::Error("The rig cannot take parts: it was refused when its bones were mapped");
        return nullptr;
    }
    if (!model) {
        engine::Log::Error("A part for '{}' has no model", rig->gameObject()->Path());
        return nullptr;
    }
    auto* first = model->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    if (!first) {
        engine::Log::Error("The part model '{}' has no skinned mesh renderer", model->name());
        return nullptr;
    }
    engine::Transform* root = ProcessBoneObject(*first, boneNames);
    if (!root) return nullptr;
    root->gameObject()->SetName(model->name());
    // Only direct children are copied here; renderers nested deeper are not visited.
    for (engine::Transform* child : model->transform()->Children()) {
        auto* renderer = child->gameObject()->GetComponent<engine::SkinnedMeshRenderer>();
        if (!renderer) continue;
        // Not null here: the only refusal is for too many names, and the same list has already
        // passed for the root.
        engine::Transform* copy = ProcessBoneObject(*renderer, boneNames);
        copy->gameObject()->SetName(child->gameObject()->name());
        copy->SetParent(root, true);
    }
    root->SetParent(rig, true);
    return root;
}

engine::Transform* BoneCombiner::ProcessBoneObject(engine::SkinnedMeshRenderer& renderer,
                                                   const std::vector<std::string>& boneNames) {
    // The buffer is all the bones a part may name; a longer list must not reach past it.
    if (boneNames.size() > kBoneBufferSize) {
        engine::Log::Error("The part '{}' names {} bones; a part may name at most {}", renderer.gameObject()->name(),
                           boneNames.size(), kBoneBufferSize);
        return nullptr;
    }
    for (size_t i = 0; i < boneNames.size(); ++i) {
        auto it = _rootBoneDictionary.find(boneNames[i]);
        if (it != _rootBoneDictionary.end()) {
            // The position in the list matters, not just the name: skin weights refer to bones by
            // index, so name 5 must land in slot 5 of the mesh's bone order.
            _boneTransforms[i] = it->second;
        } else {
            engine::Log::Error(renderer.gameObject()->name() +
                               "'s skinned mesh renderer may have a different rig than the base character's");
        }
    }
    engine::Transform* rig = _transform.Get();
    engine::GameObject* object = engine::GameObject::Create(renderer.gameObject()->name(), rig->gameObject()->scene());
    auto* copy = object->AddComponent<engine::SkinnedMeshRenderer>();
    std::vector<engine::Transform*> bones;
    bones.reserve(kBoneBufferSize);
    // All 67 slots are handed over whatever the list's length, and an empty slot becomes a null
    // bone.
    for (const auto& bone : _boneTransforms) bones.push_back(bone.Get());
    copy->SetBones(bones);
    copy->SetSharedMesh(renderer.sharedMesh());
    copy->SetSharedMaterials(renderer.sharedMaterials());
    return object->transform();
}

}  // namespace game
