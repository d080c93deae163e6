#pragma once

#include "engine/content/Asset.h"

namespace game {

/// One authored look of a person.
class CharacterDefinition : public engine::Asset {
public:
    template <class F>
    void Fields(F& f) {
        Asset::Fields(f);
    }
};

}  // namespace game
