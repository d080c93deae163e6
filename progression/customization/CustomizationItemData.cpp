/*
 * Keeps an item's stored mesh styles and bone names in step with its model's skinned renderers.
 * Style i belongs to renderer i, so order matters. ValidateStyles tells whether the two lists
 * agree and UpdateStyles brings them together, both judging a pair with Fits.
 */
#include "progression/customization/CustomizationItemData.h"

#include "engine/content/PrefabTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_ASSET(CustomizationItemData);

namespace {

MeshStyle StyleOf(engine::SkinnedMeshRenderer& renderer) {
    MeshStyle style;
    style.MeshName = renderer.gameObject()->name();
    for (engine::Material* material : renderer.sharedMaterials()) {
        MaterialSwap swap;
        swap.UpdateBase(material);
        style.MaterialSwaps.push_back(std::move(swap));
    }
    return style;
}

// Compares the name and the number of materials, not the materials themselves, so a style still
// fits after a material is exchanged.
bool Fits(const MeshStyle& style, engine::SkinnedMeshRenderer& renderer) {
    return style.MeshName == renderer.gameObject()->name() &&
           style.MaterialSwaps.size() == renderer.sharedMaterials().size();
}

}  // namespace

engine::GameObject* CustomizationItemData::ItemModel() const {
    return _itemModel.empty() ? nullptr : engine::PrefabTemplates::Get(_itemModel);
}

std::vector<engine::SkinnedMeshRenderer*> CustomizationItemData::Renderers() const {
    engine::GameObject* model = ItemModel();
    return model ? model->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true)
                 : std::vector<engine::SkinnedMeshRenderer*>();
}

bool CustomizationItemData::HasSkinnedMeshRenderer() const { return !Renderers().empty(); }

bool CustomizationItemData::ValidateStyles() {
    if (!ItemModel()) {
        _meshStyles.clear();
        return true;
    }
    std::vector<engine::SkinnedMeshRenderer*> renderers = Renderers();
    // Equal sizes make indexing the styles by renderer valid below.
    if (renderers.size() != _meshStyles.size()) return false;
    for (size_t i = 0; i < renderers.size(); ++i) {
        if (!Fits(_meshStyles[i], *renderers[i])) return false;
        for (const MaterialSwap& swap : _meshStyles[i].MaterialSwaps) {
            if (!swap.BaseMaterial.Get()) return false;
        }
    }
    return true;
}

void CustomizationItemData::UpdateStyles() {
    std::vector<engine::SkinnedMeshRenderer*> renderers = Renderers();
    // A model without skinned renderers leaves the old styles and bone names untouched.
    if (renderers.empty()) return;
    std::vector<MeshStyle> styles;
    for (size_t i = 0; i < renderers.size(); ++i) {
        // Matching is by position. With styles Body, Hair and a model that now has Hat, Body,
        // Hair, no position agrees and all three are rebuilt.
        if (i < _meshStyles.size() && Fits(_meshStyles[i], *renderers[i])) {
            MeshStyle kept = _meshStyles[i];
            std::vector<engine::Material*> materials = renderers[i]->sharedMaterials();
            // Fits has checked the counts, so materials[j] exists.
            for (size_t j = 0; j < kept.MaterialSwaps.size(); ++j) kept.MaterialSwaps[j].UpdateBase(materials[j]);
            styles.push_back(std::move(kept));
        } else {
            styles.push_back(StyleOf(*renderers[i]));
        }
    }
    // Replaced only now, since the loop reads the old list.
    _meshStyles = std::move(styles);
    _boneNames.clear();
    for (engine::Transform* bone : renderers.front()->bones()) {
        // A null bone still adds an empty name, so later indexes keep matching the renderer's
        // bones.
        _boneNames.push_back(bone ? bone->gameObject()->name() : std::string());
    }
}

}  // namespace game
