#include "world/triggers/TriggerEvent.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(TriggerEvent);

void TriggerEvent::OnTriggerEnter(engine::Collider& other) {
    // Entries later in the step that destroys the object are gone with it.
    if (gameObject()->IsDestroyPending() || !other.CompareTag(TriggerTag())) return;
    TriggerEnter.Invoke();
    if (_destroyOnEnter) engine::Object::Destroy(gameObject());
}

void TriggerEvent::OnTriggerExit(engine::Collider& other) {
    if (!gameObject()->IsDestroyPending() && other.CompareTag(TriggerTag())) TriggerExit.Invoke();
}

}  // namespace game
