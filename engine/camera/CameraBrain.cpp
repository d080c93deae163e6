/*
 * Moves its own object to the pose of the current virtual camera. LateUpdate picks that camera and
 * restarts the blend when it has changed, then Follow advances the blend and writes position,
 * rotation and field of view.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/Time.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"

#include <cmath>

namespace engine {

ENGINE_COMPONENT(CameraBrain);

void CameraBrain::LateUpdate() {
    VirtualCamera* current = VirtualCamera::Current();
    // With none live the transform stays where it is, and the next virtual camera is cut to, since
    // _active is null again.
    if (!current) {
        _active.Reset();
        return;
    }
    if (current != _active.Get()) {
        bool first = _active.IsNull();
        _active = current;
        // Starting from the present pose keeps a change in mid-blend from jumping.
        _blendFromPosition = transform()->position();
        _blendFromRotation = transform()->rotation();
        _blendElapsed = 0.0f;
        _blendDuration = first ? 0.0f : _defaultBlendSeconds;
    }
    Follow(*current, Time::deltaTime);
}

void CameraBrain::Follow(VirtualCamera& target, float deltaTime) {
    target.UpdateFollow();
    Transform* self = transform();
    Transform* goal = target.transform();
    if (_blendElapsed < _blendDuration) {
        _blendElapsed += deltaTime;
        float t = std::min(1.0f, _blendElapsed / _blendDuration);
        // Smoothstep: a quarter of the way, t = 0.25 gives 0.0625 * 2.5 = 0.15625.
        float eased = t * t * (3.0f - 2.0f * t);
        self->SetPosition(glm::mix(_blendFromPosition, goal->position(), eased));
        self->SetRotation(glm::slerp(_blendFromRotation, goal->rotation(), eased));
    } else {
        self->SetPosition(goal->position());
        self->SetRotation(goal->rotation());
    }
    auto* camera = gameObject()->GetComponent<Camera>();
    if (camera && target.fieldOfView() > 0.0f) camera->SetFieldOfView(target.fieldOfView());
}

}  // namespace engine
