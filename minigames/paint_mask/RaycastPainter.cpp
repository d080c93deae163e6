/*
 * Paints by casting a ray from the object's own position and handing the hit point to the paint
 * manager, with Start settling the colour before any stroke uses it.
 */
#include "minigames/paint_mask/RaycastPainter.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/serialization/Register.h"
#include "minigames/paint_mask/PaintManager.h"

namespace game {

ENGINE_COMPONENT(RaycastPainter);

void RaycastPainter::Start() {
    // With this set, the colour held in the field is overwritten.
    if (_useDefault) _paintColor = PaintManager::instance()->BaseColor();
}

void RaycastPainter::Paint() {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(transform()->position(), _rayDirection, hit, kMaxDistance, _layerMask)) return;
    Paintable* paintable = _target.Get();
    if (!paintable) return;
    PaintManager::instance()->paint(*paintable, hit.point, _radius, _hardness, _strength, _paintColor);
}

}  // namespace game
