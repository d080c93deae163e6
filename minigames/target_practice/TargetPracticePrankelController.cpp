/*
 * Turns a spectator towards the player and makes it react to ball events after a random delay.
 * Gold catches and player hits arrive as events while the component is enabled, and both go
 * through React, which keeps a single pending routine.
 */
#include "minigames/target_practice/TargetPracticePrankelController.h"

#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"
#include "minigames/target_practice/SoccerBall.h"

#include <glm/geometric.hpp>

namespace game {

ENGINE_COMPONENT(TargetPracticePrankelController);

void TargetPracticePrankelController::OnEnable() {
    PrankelStateMachineController::OnEnable();
    _cheerSubscription = SoccerBall::GoldBallGet.Subscribe(this, [this] { Cheer(); });
    _laughSubscription = SoccerBall::BallHit.Subscribe(this, [this] { Laugh(); });
}

void TargetPracticePrankelController::OnDisable() {
    _cheerSubscription.Reset();
    _laughSubscription.Reset();
    PrankelStateMachineController::OnDisable();
}

void TargetPracticePrankelController::Init() { _stateMachine = std::make_unique<qvtools::statemachine::StateMachine>(); }

void TargetPracticePrankelController::Tick() {
    if (game::Player* player = Player()) {
        glm::vec3 at = player->transform()->position();
        // Levelling the point to the spectator's own height keeps it upright, turning without
        // tilting. The length test then skips a player directly above or below, where no direction
        // is left to face.
        at.y = transform()->position().y;
        if (glm::length(at - transform()->position()) > 1e-4f) transform()->LookAt(at);
    }
    PrankelStateMachineController::Tick();
}

void TargetPracticePrankelController::Laugh() { React(Reaction::Laugh); }
void TargetPracticePrankelController::Cheer() { React(Reaction::Cheer); }

void TargetPracticePrankelController::React(Reaction reaction) {
    // A laugh due at 0.8 s is dropped if a gold catch comes at 0.5 s; the cheer then follows
    // between 0.5 and 1.5 s.
    if (_routine.IsValid()) StopRoutine(_routine);
    _routine = StartRoutine(DelayedAction(reaction));
}

engine::Routine TargetPracticePrankelController::DelayedAction(Reaction reaction) {
    co_await engine::Wait::Seconds(engine::Random::Range(0.0f, kMaxReactionDelay));
    // Looked up after the wait, so a character that is gone by then ends the reaction quietly.
    game::Character* character = Character();
    if (!character) co_return;
    if (reaction == Reaction::Laugh) {
        character->Laugh();
    } else {
        character->Reaction(CharacterReaction::ReactPositive);
    }
}

}  // namespace game
