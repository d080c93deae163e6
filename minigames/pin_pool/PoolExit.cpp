/*
 * Hands a swimmer that enters the trigger to its own Exit, with this exit's spot as the target,
 * and counts the exit in a static tally on first use. The intro event clears tally and flag
 * together.
 */
#include "minigames/pin_pool/PoolExit.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "flow/minigame/MinigameManager.h"
#include "minigames/pin_pool/PoolSwimmerNpc.h"

namespace game {

ENGINE_COMPONENT(PoolExit);

void PoolExit::OnEnable() {
    _introSubscription = MinigameManager::OnIntro.Subscribe(this, [this] { HandleIntro(); });
}

void PoolExit::OnDisable() { _introSubscription.Reset(); }

// The count belongs to this scene's run: a later visit starts from none.
void PoolExit::OnDestroy() { Exited = 0; }

void PoolExit::HandleIntro() {
    Exited = 0;
    Used = false;
}

void PoolExit::OnTriggerEnter(engine::Collider& other) {
    PoolSwimmerNpc* swimmer = other.gameObject()->GetComponent<PoolSwimmerNpc>();
    // A swimmer already climbing out keeps its first target and is not scored again.
    if (!swimmer || swimmer->Exiting) return;
    swimmer->Exit(_exitTransform.Get());
    if (Used) return;
    ++Exited;
    Used = true;
}

}  // namespace game
