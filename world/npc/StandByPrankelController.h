#pragma once

#include "world/npc/PrankelStateMachineController.h"
#include "world/npc/states/IdleState.h"

#include <memory>

namespace game {

/// A Prankel that only stands by in its minigame: idle, reacting when the run makes it (a
/// laugh at a call), nothing more.
class StandByPrankelController : public PrankelStateMachineController {
public:
    void Init() override;

private:
    std::unique_ptr<IdleState> _idleState;
};

}  // namespace game
