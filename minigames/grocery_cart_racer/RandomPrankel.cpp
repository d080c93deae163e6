#include "minigames/grocery_cart_racer/RandomPrankel.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"

namespace game {

ENGINE_COMPONENT(RandomPrankel);

void RandomPrankel::Start() {
    CharacterCustomization* look = _character.Get();
    if (!look || _prankels.empty()) return;
    look->SetCharacterDefinition(_prankels[engine::Random::Range(0, static_cast<int>(_prankels.size()))].Get());
    // Off and on again, so the rig is built anew in the drawn look.
    look->gameObject()->SetActive(false);
    look->gameObject()->SetActive(true);
}

}  // namespace game
