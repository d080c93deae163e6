#pragma once

#include "core/audio/SFXDefinition.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "engine/physics/Collision.h"
#include "minigames/balloon_assault/MovePositionState.h"
#include "world/npc/PrankelStateMachineController.h"
#include "world/npc/ThrowerAiController.h"

#include <memory>

namespace game {

class ThrownObject;

/// A Prankel that comes up out of the ground by the player, throws one dart that pops a
/// balloon (and stuns whoever held it for a second), and sinks back. It stands still while a
/// timing meter it heard start is running.
class BalloonPrankelController : public PrankelStateMachineController {
public:
    static constexpr float kStunSeconds = 1.0f;

    /// It has sunk back into the ground (it may say so twice).
    engine::Event<BalloonPrankelController*> PrankelIsDone;

    ThrowerAiController* ThrowerAi() const { return _throwerAi.Get(); }
    MovePositionState* SpawnInState() const { return _spawnInState.get(); }
    MovePositionState* SpawnOutState() const { return _spawnOutState.get(); }
    bool Paused() const { return _paused; }

    /// Comes up at the spawn: placed a unit below it, then a fresh machine.
    void SetSpawn(engine::Transform* spawn);
    void Init() override;
    void Tick() override;
    void Pause() { _paused = true; }
    void Unpause() { _paused = false; }
    void Despawn();
    bool CheckIfFinished();
    void BalloonHit(ThrownObject* dart, const engine::Collision& collision);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class F>
    void Fields(F& f) {
        PrankelStateMachineController::Fields(f);
        f("_spawnSFX", _spawnSFX);
    }

private:
    engine::AssetRef<SFXDefinition> _spawnSFX;
    engine::Ref<ThrowerAiController> _throwerAi;
    std::unique_ptr<MovePositionState> _spawnInState;
    std::unique_ptr<MovePositionState> _spawnOutState;
    bool _paused = false;
    engine::Subscription _contact;
    engine::Subscription _sunk;
    engine::Subscription _meterActive;
    engine::Subscription _meterFinish;
};

}  // namespace game
