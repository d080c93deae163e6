#pragma once

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "progression/customization/CharacterCustomization.h"
#include "progression/customization/CharacterDefinition.h"

#include <vector>

namespace game {

/// Dresses a character as one of the Prankels, drawn when it starts.
class RandomPrankel : public engine::Component {
public:
    void Start() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_prankels", _prankels);
        f("_character", _character);
    }

private:
    std::vector<engine::AssetRef<CharacterDefinition>> _prankels;
    engine::Ref<CharacterCustomization> _character;
};

}  // namespace game
