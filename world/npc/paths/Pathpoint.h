#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

/// One point of an NPC path, placed in the scene, with something to look at from it.
class Pathpoint : public engine::Component {
public:
    /// What a walker that stops here looks at, or none.
    engine::Transform* PointOfInterest() const { return _pointOfInterest.Get(); }
    void SetPointOfInterest(engine::Transform* target) { _pointOfInterest = target; }

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("PointOfInterest", _pointOfInterest);
        f("_pointColor", _pointColor);
        f("_lineColor", _lineColor);
    }

private:
    engine::Ref<engine::Transform> _pointOfInterest;
    // Only for drawing paths while authoring.
    engine::Color _pointColor = engine::Color::White();
    engine::Color _lineColor = engine::Color::White();
};

}  // namespace game
