#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

/// A brush on the pointer, for trying a paintable out: while the primary button is held (or on
/// each press, with `mouseSingleClick`) it follows the point under the pointer and paints the
/// paintable it is over.
class MousePainter : public engine::Component {
public:
    static constexpr float kMaxDistance = 100.0f;

    void Update() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("cam", _cam);
        f("mouseSingleClick", _mouseSingleClick);
        f("paintColor", _paintColor);
        f("radius", _radius);
        f("strength", _strength);
        f("hardness", _hardness);
    }

private:
    engine::Ref<engine::Camera> _cam;
    bool _mouseSingleClick = false;
    engine::Color _paintColor{0.0f, 0.0f, 0.0f, 0.0f};
    float _radius = 1.0f;
    float _strength = 1.0f;
    float _hardness = 1.0f;
};

}  // namespace game
