#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <glm/glm.hpp>

namespace game {

/// Keeps its object aimed at a target. The resulting angles (pitch, yaw, roll) are scaled by
/// Modifier every frame, target or not: (0, 1, 0) keeps only the yaw, so a head turns without
/// tilting.
class NpcLookAt : public engine::Component {
public:
    engine::Transform* Target() const { return _target.Get(); }
    void SetTarget(engine::Transform* target) { _target = target; }
    void SetTarget() { _target = nullptr; }
    const glm::vec3& Modifier() const { return _modifier; }
    void SetModifier(const glm::vec3& modifier) { _modifier = modifier; }

    void Update() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Target", _target);
        f("Modifier", _modifier);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("ClearTarget", static_cast<void (NpcLookAt::*)()>(&NpcLookAt::SetTarget));
    }

private:
    engine::Ref<engine::Transform> _target;
    glm::vec3 _modifier{1.0f};
};

}  // namespace game
