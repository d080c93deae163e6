/*
 * Handles a pick-up from being taken to being put back. A player's entry switches off the volume
 * and the model, then runs the game event, effect, sound and optional score in that order, and
 * announces the pick-up last. Reset only undoes the two switches, so the same object can be taken
 * again.
 */
#include "flow/kits/runner/PowerUp.h"

#include "core/effects/VFXSpawn.h"
#include "core/events/GameEvent.h"
#include "core/game/PlayerTag.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"
#include "flow/minigame/MinigameManager.h"

namespace game {

ENGINE_COMPONENT(PowerUp);

void PowerUp::Awake() {
    _trigger = gameObject()->GetComponent<engine::Collider>();
    _vfxSpawn = gameObject()->GetComponent<VFXSpawn>();
}

void PowerUp::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(kPlayerTag)) return;
    // Goes first, so that further player entries cannot take it again before Reset.
    if (engine::Collider* trigger = _trigger.Get()) trigger->SetEnabled(false);
    SetModelShown(false);
    if (GameEvent* event = _gameEvent.Get()) event->Invoke();
    if (VFXSpawn* effect = _vfxSpawn.Get()) effect->SpawnVFX();
    if (SFXDefinition* sound = _pickupSFX.Get()) sound->Play();
    if (MinigameManager* manager = MinigameManager::Instance.Get(); manager && _addScore) {
        // The score is placed at the model, though it is hidden by now, or at this object when no
        // model is set.
        engine::GameObject* model = _model.Get();
        manager->AddScore(_score, model ? model->transform() : transform(), StreakType::Add, 1.0f);
    }
    PowerUpPickedUp.Raise();
}

void PowerUp::Reset() {
    SetModelShown(true);
    if (engine::Collider* trigger = _trigger.Get()) trigger->SetEnabled(true);
}

void PowerUp::SetModelShown(bool shown) {
    if (engine::GameObject* model = _model.Get()) model->SetActive(shown);
}

}  // namespace game
