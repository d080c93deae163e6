#pragma once

#include "engine/core/Ref.h"
#include "world/npc/PrankelStateMachineController.h"
#include "world/npc/ThrowerAiController.h"
#include "world/npc/states/IdleState.h"

#include <memory>

namespace game {

/// A Prankel at the pool: it stands facing the player until the run orders a throw, throws
/// once with its thrower, and stands again.
class PoolPrankelController : public PrankelStateMachineController {
public:
    void Init() override;
    /// An ordered throw is waiting (logs "Throw").
    bool ShouldThrow();
    /// The throw is out (its ability cools down); the order is spent.
    bool HasThrown();

    ThrowerAiController* ThrowerAi() const { return _throwerAi.Get(); }
    IdleState* Idle() const { return _idleState.get(); }

    void Start() override;

private:
    engine::Ref<ThrowerAiController> _throwerAi;
    std::unique_ptr<IdleState> _idleState;
};

}  // namespace game
