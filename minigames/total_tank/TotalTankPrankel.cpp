/*
 * Builds a two-state machine that starts idle and has one transition, from the reaction back to
 * idle. The reaction timer is separate: it advances only when TimerFinished is called.
 */
#include "minigames/total_tank/TotalTankPrankel.h"

#include "engine/Time.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"

namespace game {

ENGINE_COMPONENT(TotalTankPrankel);

void TotalTankPrankel::Init() {
    using qvtools::statemachine::StateMachine;
    _stateMachine = std::make_unique<StateMachine>();
    const CharacterReaction reaction = Prankel == ThrowSpot::Prankel::Pellow ? CharacterReaction::ReactNegative : CharacterReaction::Laugh;
    _reactionState = std::make_unique<ReactionState>(Character(), reaction, kReactionMoveDelay);
    _idleState = std::make_unique<IdleState>(Character(), nullptr);
    DrawTime();
    // The condition holds at all times, so the reaction never waits on the timer to hand back to
    // idle.
    _stateMachine->AddTransition(_reactionState.get(), _idleState.get(), [] { return true; });
    _stateMachine->SetState(_idleState.get());
}

void TotalTankPrankel::DrawTime() { _timer = engine::Random::Range(_minReactionTime, _maxReactionTime); }

bool TotalTankPrankel::TimerFinished() {
    // The frame that reports true draws a new time and takes nothing off it.
    if (_timer <= 0.0f) {
        DrawTime();
        return true;
    }
    _timer -= engine::Time::deltaTime;
    return false;
}

}  // namespace game
