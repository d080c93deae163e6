#include "progression/customization/CharacterCustomization.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(CharacterCustomization);

void CharacterCustomization::UpdateCharacter() {
    CharacterDefinition* costume = _costumeOverrideDefinition.Get();
    _shown = costume ? costume : _characterDefinition.Get();
}

void CharacterCustomization::WearOutfit(CharacterDefinition* outfit) {
    _costumeOverrideDefinition = outfit;
    UpdateCharacter();
}

}  // namespace game
