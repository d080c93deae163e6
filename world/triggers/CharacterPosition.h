#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "world/character/Character.h"

namespace game {


/// A spot a character should move to.
struct CharacterPosition {
    engine::Ref<game::Character> Character;
    engine::Ref<engine::Transform> Transform;

    template <class F>
    void Fields(F& f) {
        f("Character", Character);
        f("Transform", Transform);
    }
};

}  // namespace game
