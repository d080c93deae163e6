/*
 * Casts a ray from the camera through the pointer and sends a stroke to the paint manager where it
 * lands on a paintable.
 */
#include "minigames/paint_mask/MousePainter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/serialization/Register.h"
#include "minigames/paint_mask/PaintManager.h"
#include "minigames/paint_mask/Paintable.h"

namespace game {

ENGINE_COMPONENT(MousePainter);

void MousePainter::Update() {
    const bool pressed = _mouseSingleClick ? engine::Input::GetMouseButtonDown(0) : engine::Input::GetMouseButton(0);
    engine::Camera* cam = _cam.Get();
    if (!pressed || !cam) return;
    const engine::Ray ray = cam->ScreenPointToRay(glm::vec3(engine::Input::mousePosition(), 0.0f));
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, kMaxDistance, engine::Physics::kAllLayers)) return;
    // The brush moves to whatever was hit, before the paintable test, so it also follows the
    // pointer over things that can't be painted.
    transform()->SetPosition(hit.point);
    Paintable* paintable = hit.collider->gameObject()->GetComponent<Paintable>();
    if (paintable) PaintManager::instance()->paint(*paintable, hit.point, _radius, _hardness, _strength, _paintColor);
}

}  // namespace game
