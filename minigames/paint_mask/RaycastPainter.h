#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"
#include "minigames/paint_mask/Paintable.h"

#include <glm/glm.hpp>

namespace game {

/// A brush that finds where to paint with a ray from its object: the hit gives the height of
/// the surface, and the stroke always goes into its target whatever the ray struck. With
/// `UseDefault` it paints the paint manager's `BaseColor` (a lawn painted back to unmowed).
class RaycastPainter : public engine::Component {
public:
    static constexpr float kMaxDistance = 100.0f;

    Paintable* target() const { return _target.Get(); }
    void SetTarget(Paintable* paintable) { _target = paintable; }
    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }
    const engine::Color& PaintColor() const { return _paintColor; }
    bool UseDefault() const { return _useDefault; }

    /// One stroke where the ray meets the world; none when it meets nothing within reach.
    void Paint();

    void Start() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("target", _target);
        f("LayerMask", _layerMask);
        f("RayDirection", _rayDirection);
        f("UseDefault", _useDefault);
        f("PaintColor", _paintColor);
        f("Radius", _radius);
        f("Strength", _strength);
        f("Hardness", _hardness);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Paint", &RaycastPainter::Paint);
    }

private:
    engine::Ref<Paintable> _target;
    engine::LayerMask _layerMask = ~0;
    glm::vec3 _rayDirection{0.0f, -1.0f, 0.0f};
    bool _useDefault = true;
    engine::Color _paintColor{0.0f, 0.0f, 0.0f, 0.0f};
    float _radius = 1.0f;
    float _strength = 1.0f;
    float _hardness = 1.0f;
};

}  // namespace game
