/*
 * Points the transform's forward from the main camera towards the object on each Update; without a
 * main camera the rotation is left alone.
 */
#include "flow/ui/widgets/LookAtCameraWorldUi.h"

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(LookAtCameraWorldUi);

void LookAtCameraWorldUi::Update() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    transform()->SetForward(transform()->position() - camera->transform()->position());
}

}  // namespace game
