/*
 * Captures a transform's world and local pose in the constructor and writes it back on request, in
 * world or in local terms. The transform is held as a ref, so a reset after it is gone does
 * nothing.
 */
#include "core/utils/InitialTransform.h"

#include "engine/core/Transform.h"

namespace game {

InitialTransform::InitialTransform(engine::Transform* transform) : _transform(transform) {
    // With no transform the fields keep their defaults and both resets do nothing.
    if (!transform) return;
    Position = transform->position();
    EulerAngle = transform->eulerAngles();
    Scale = transform->localScale();
    Rotation = transform->rotation();
    LocalPosition = transform->localPosition();
    LocalEulerAngle = transform->localEulerAngles();
    LocalRotation = transform->localRotation();
}

void InitialTransform::Reset() const {
    engine::Transform* transform = _transform.Get();
    if (!transform) return;
    transform->SetPosition(Position);
    transform->SetRotation(Rotation);
    transform->SetEulerAngles(EulerAngle);
}

void InitialTransform::ResetLocal() const {
    engine::Transform* transform = _transform.Get();
    if (!transform) return;
    transform->SetLocalPosition(LocalPosition);
    transform->SetLocalRotation(LocalRotation);
    transform->SetLocalEulerAngles(LocalEulerAngle);
}

}  // namespace game
