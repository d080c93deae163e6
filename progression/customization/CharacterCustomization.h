#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "progression/customization/CharacterDefinition.h"

namespace game {

/// Builds a person's look on its model from the worn definition; a costume override's items
/// win over the worn ones.
class CharacterCustomization : public engine::Component {
public:
    /// The definition now worn, or none.
    CharacterDefinition* GetCharacterDefinition() const { return _characterDefinition.Get(); }
    void SetCharacterDefinition(CharacterDefinition* definition) { _characterDefinition = definition; }
    /// The costume worn over the look, or none.
    CharacterDefinition* CostumeOverrideDefinition() const { return _costumeOverrideDefinition.Get(); }
    void SetCostumeOverrideDefinition(CharacterDefinition* definition) { _costumeOverrideDefinition = definition; }

    /// Rebuilds the look from the worn definition and the costume override.
    void UpdateCharacter();
    /// Wears the costume over the look and rebuilds it.
    void WearOutfit(CharacterDefinition* outfit);
    /// The definition whose items the model shows first: the costume when one is worn.
    CharacterDefinition* Shown() const { return _shown.Get(); }

    void Awake() override { UpdateCharacter(); }

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("CharacterDefinition", _characterDefinition);
        f("CostumeOverrideDefinition", _costumeOverrideDefinition);
    }

private:
    engine::AssetRef<CharacterDefinition> _characterDefinition;
    engine::AssetRef<CharacterDefinition> _costumeOverrideDefinition;
    engine::Ref<CharacterDefinition> _shown;
};

}  // namespace game
