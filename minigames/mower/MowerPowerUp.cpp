#include "minigames/mower/MowerPowerUp.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"
#include "minigames/mower/Mower.h"

namespace game {

ENGINE_COMPONENT(MowerPowerUp);

void MowerPowerUp::OnTriggerEnter(engine::Collider& other) {
    Mower* mower = other.gameObject()->GetComponent<Mower>();
    // The object goes at the end of the frame; a second collider of the mower entering meanwhile takes nothing.
    if (!mower || _taken) return;
    _taken = true;
    mower->PowerUp();
    if (VFXSpawn* effect = _pickupEffect.Get()) effect->SpawnVFX();
    if (SFXDefinition* sound = _pickupSFX.Get()) sound->Play();
    engine::Object::Destroy(gameObject());
}

}  // namespace game
