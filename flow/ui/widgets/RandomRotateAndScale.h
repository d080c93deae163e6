#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace game {

/// A decorative element given a random turn about z (0..360 degrees) and a random uniform scale
/// (0.9..1.1) when created.
class RandomRotateAndScale : public engine::Component {
public:
    void Awake() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_rect", _rect);
    }

private:
    engine::Ref<engine::RectTransform> _rect;
};

}  // namespace game
