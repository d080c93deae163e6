#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace game {

/// A brush on a body: for as long as it rests against a paintable's collider, every physics
/// step paints that paintable where they first touch.
class CollisionPainter : public engine::Component {
public:
    void OnCollisionStay(const engine::Collision& collision) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("paintColor", _paintColor);
        f("radius", _radius);
        f("strength", _strength);
        f("hardness", _hardness);
    }

private:
    engine::Color _paintColor{0.0f, 0.0f, 0.0f, 0.0f};
    float _radius = 1.0f;
    float _strength = 1.0f;
    float _hardness = 1.0f;
};

}  // namespace game
