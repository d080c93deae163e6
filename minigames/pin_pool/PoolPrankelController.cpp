/*
 * Builds a machine of two states, standing and throwing, driven by the ShouldTrigger flag. A
 * raised flag moves idle to the thrower; the thrower's cooldown lowers it and brings idle back, so
 * one order gives one throw. Start has to find the thrower among the children before Init runs, or
 * the machine gets the idle state alone.
 */
#include "minigames/pin_pool/PoolPrankelController.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(PoolPrankelController);

void PoolPrankelController::Start() { _throwerAi = gameObject()->GetComponentInChildren<ThrowerAiController>(); }

void PoolPrankelController::Init() {
    using qvtools::statemachine::StateMachine;
    _stateMachine = std::make_unique<StateMachine>();
    game::Player* player = Player();
    _idleState = std::make_unique<IdleState>(Character(), player ? player->transform() : nullptr);
    ThrowerAiController* thrower = _throwerAi.Get();
    if (!thrower) {
        engine::Log::Error("Pool Prankel '{}' has no thrower: it only stands by", gameObject()->name());
        _stateMachine->SetState(_idleState.get());
        return;
    }
    thrower->Init();
    _stateMachine->AddTransition(_idleState.get(), thrower, [this] { return ShouldThrow(); });
    _stateMachine->AddTransition(thrower, _idleState.get(), [this] { return HasThrown(); });
    _stateMachine->SetState(_idleState.get());
}

bool PoolPrankelController::ShouldThrow() {
    if (!ShouldTrigger) return false;
    engine::Log::Info("Throw");
    return true;
}

bool PoolPrankelController::HasThrown() {
    ThrowerAiController* thrower = _throwerAi.Get();
    if (!thrower || !thrower->OnCooldown()) return false;
    // Spending the order here matters: left set, it would send idle back to the thrower on a later
    // check.
    ShouldTrigger = false;
    return true;
}

}  // namespace game
