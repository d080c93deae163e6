#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "world/character/Character.h"

namespace game {

/// One sense of an NPC (its eyes or its ears): a horizontal cone from its object along the
/// object's forward direction, and how much awareness a second of detection is worth.
class Detection : public engine::Component {
public:
    float Radius() const { return _detectionRadius; }
    /// The full opening in degrees, half on each side.
    float Angle() const { return _detectionAngle; }
    /// Awareness per second while this sense detects the target.
    float Modifier() const { return _modifier; }
    game::Character* Target() const { return _target.Get(); }

    void SetTarget(game::Character* target) { _target = target; }
    /// The target is within the radius (horizontally, inclusive) and strictly inside the cone.
    bool ScanForStealth() const;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_detectionRadius", _detectionRadius);
        f("_detectionAngle", _detectionAngle);
        f("_modifier", _modifier);
    }

private:
    float _detectionRadius = 5.0f;
    float _detectionAngle = 90.0f;
    float _modifier = 50.0f;
    engine::Ref<game::Character> _target;
};

}  // namespace game
