/*
 * Turns the object to its target first, then multiplies the resulting angles component by
 * component with the modifier.
 */
#include "world/npc/NpcLookAt.h"

#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(NpcLookAt);

void NpcLookAt::Update() {
    engine::Transform* t = transform();
    if (engine::Transform* target = _target.Get()) t->LookAt(target->position());
    t->SetEulerAngles(t->eulerAngles() * _modifier);
}

}  // namespace game
