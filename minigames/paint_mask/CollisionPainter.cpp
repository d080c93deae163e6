/*
 * Turns lasting physics contact into brush strokes by passing the touched paintable and the
 * contact point to the paint manager.
 */
#include "minigames/paint_mask/CollisionPainter.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/serialization/Register.h"
#include "minigames/paint_mask/PaintManager.h"
#include "minigames/paint_mask/Paintable.h"

namespace game {

ENGINE_COMPONENT(CollisionPainter);

void CollisionPainter::OnCollisionStay(const engine::Collision& collision) {
    engine::Collider* other = collision.collider();
    // The contact count is checked first because the stroke is centred on contact 0; further
    // contacts of the same collision paint nothing.
    if (!other || collision.contactCount() == 0) return;
    Paintable* paintable = other->gameObject()->GetComponent<Paintable>();
    if (!paintable) return;
    PaintManager::instance()->paint(*paintable, collision.GetContact(0).point, _radius, _hardness, _strength, _paintColor);
}

}  // namespace game
