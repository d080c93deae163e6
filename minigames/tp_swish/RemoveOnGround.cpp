/*
 * Switches off the referenced body's object on its first contact with the ground layer, whose
 * index is looked up once in Awake.
 */
#include "minigames/tp_swish/RemoveOnGround.h"

#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(RemoveOnGround);

void RemoveOnGround::Awake() { _groundLayer = engine::LayerMask::NameToLayer(kGroundLayer); }

void RemoveOnGround::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject();
    // A negative index means the layer name was not found, and then no collision counts.
    if (_groundLayer < 0 || !other || other->layer() != _groundLayer) return;
    if (engine::Rigidbody* body = _rigidbody.Get()) {
        body->SetIsKinematic(true);
        body->gameObject()->SetActive(false);
    }
}

}  // namespace game
