/*
 * Scores for the player who touches the pickup and then hands it to the base class to be taken;
 * without a minigame manager it is taken unscored.
 */
#include "minigames/hide_and_seek/ScorePickup.h"

#include "core/game/PlayerTag.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"
#include "flow/minigame/MinigameManager.h"

namespace game {

ENGINE_COMPONENT(ScorePickup);

namespace {

constexpr float kEffectHeight = 0.1f;

}  // namespace

void ScorePickup::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(kPlayerTag)) return;
    if (MinigameManager* manager = MinigameManager::Instance.Get()) {
        game::Player* player = manager->Player();
        manager->AddScore(_awardPoints, player ? player->transform() : nullptr, _streakType, 1.0f);
        // The effect comes before the event, since a listener may move the pickup and with it this
        // position.
        if (VFXSpawn* effect = _pickupEffect.Get())
            effect->SpawnVFX(transform()->position() + glm::vec3(0.0f, kEffectHeight, 0.0f));
        PickedUpScore.Raise(this);
    }
    TakeBy(other);
}

}  // namespace game
