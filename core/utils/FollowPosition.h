#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <glm/glm.hpp>

namespace game {

/// Keeps its object at an offset from another that shares its parent space: local position =
/// the target's local position + Offset, every frame while a target is set.
class FollowPosition : public engine::Component {
public:
    engine::Transform* Target() const { return _target.Get(); }
    void SetTarget(engine::Transform* target) { _target = target; }
    glm::vec3 Offset() const { return _offset; }

    void Update() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Target", _target);
        f("Offset", _offset);
    }

private:
    engine::Ref<engine::Transform> _target;
    glm::vec3 _offset{0.0f};
};

}  // namespace game
