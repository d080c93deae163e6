#pragma once

#include "engine/content/Asset.h"
#include "progression/customization/MeshStyle.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class SkinnedMeshRenderer;
}  // namespace engine

namespace game {

/// The heavy half of a catalogue item, loaded when first needed: the part's model (a prefab
/// whose skinned renderers are bound to bones named as the character's), the bone names of its
/// first renderer in bone order, and one mesh style per renderer (root first, then depth first).
class CustomizationItemData : public engine::Asset {
public:
    /// The model's kept template, built on first use; none without a model.
    engine::GameObject* ItemModel() const;
    const std::string& ItemModelKey() const { return _itemModel; }
    const std::vector<std::string>& BoneNames() const { return _boneNames; }
    const std::vector<MeshStyle>& MeshStyles() const { return _meshStyles; }

    /// Authoring: the model carries a skinned renderer on its root or below.
    bool HasSkinnedMeshRenderer() const;
    /// Authoring: one style per renderer, names and material counts matching, every swap
    /// based on a material. Without a model a leftover style list is cleared.
    bool ValidateStyles();
    /// Authoring: rebuilds the styles that no longer fit the model and re-reads the bone names.
    void UpdateStyles();

    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
        f("ItemModel", _itemModel);
        f("BoneNames", _boneNames);
        f("MeshStyles", _meshStyles);
    }

private:
    std::vector<engine::SkinnedMeshRenderer*> Renderers() const;

    std::string _itemModel;
    std::vector<std::string> _boneNames;
    std::vector<MeshStyle> _meshStyles;
};

}  // namespace game
