#pragma once

#include "core/effects/VFXSpawn.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

/// A golden cart hooked on behind the player's cart; the next one hangs on its Anchor.
class GroceryCartGolden : public engine::Component {
public:
    static constexpr float kRemoveDelay = 0.2f;

    engine::Transform* Anchor() const { return _anchor.Get(); }
    /// Its effect, and the cart gone a moment later.
    void RemoveCart();

    void Awake() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Anchor", _anchor);
    }

private:
    engine::Ref<VFXSpawn> _vfxSpawn;
    engine::Ref<engine::Transform> _anchor;
};

}  // namespace game
