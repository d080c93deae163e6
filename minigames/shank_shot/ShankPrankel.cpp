/*
 * Cycles a Prankel through laughing, watching the player and throwing, with a reference to the
 * ball its last throw left as the gate for the next. The thrower's contact event fills that
 * reference through SetBall, and the hole event empties it through OnBallInHole. Both
 * subscriptions last from OnEnable to OnDisable.
 */
#include "minigames/shank_shot/ShankPrankel.h"

#include "engine/core/GameObject.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "flow/kits/golf/GolfBall.h"
#include "flow/kits/golf/GolfHole.h"
#include "world/throwing/ThrownObject.h"

namespace game {

ENGINE_COMPONENT(ShankPrankel);

void ShankPrankel::OnEnable() {
    PrankelStateMachineController::OnEnable();
    if (ThrowerAiController* thrower = _throwerAi.Get()) {
        _contactSubscription = thrower->OnContact.Subscribe(
            this, [this](ThrownObject* thrown, const engine::Collision& other) { SetBall(thrown, other); });
    }
    _holeSubscription = GolfHole::BallInHole.Subscribe(this, [this](GolfBall* ball) { OnBallInHole(ball); });
}

void ShankPrankel::OnDisable() {
    _contactSubscription.Reset();
    _holeSubscription.Reset();
    PrankelStateMachineController::OnDisable();
}

bool ShankPrankel::Throwing() const { return _stateMachine && _throwerAi && _stateMachine->CurrentState() == _throwerAi.Get(); }

void ShankPrankel::Init() {
    _stateMachine = std::make_unique<qvtools::statemachine::StateMachine>();
    ThrowerAiController* thrower = _throwerAi.Get();
    // Without a thrower the machine stays without states, and Throwing answers false.
    if (!thrower) return;
    thrower->Init();
    game::Character* character = Character();
    _reactionState = std::make_unique<ActionState>([this] {
        if (game::Character* c = Character()) c->Laugh();
    }, kLaughTime, "Laugh");
    _lookAtPlayer = std::make_unique<LookAtState>(character, Player() ? Player()->transform() : nullptr);
    auto& machine = *_stateMachine;
    // A ball still on the course blocks the throw even after the cooldown has ended.
    machine.AddTransition(_lookAtPlayer.get(), thrower, [this] { return _throwerAi && !_throwerAi->OnCooldown() && !_golfball; });
    machine.AddTransition(thrower, _reactionState.get(), [this] { return _throwerAi && _throwerAi->OnCooldown(); });
    machine.AddTransition(_reactionState.get(), _lookAtPlayer.get(), [this] { return _reactionState->IsFinished(); });
    machine.SetState(_reactionState.get());
}

void ShankPrankel::SetBall(ThrownObject* thrownObject, const engine::Collision&) {
    engine::GameObject* left = thrownObject ? thrownObject->ThrownEffectInstance() : nullptr;
    // A throw that leaves no ball stores null, so it does not hold up the next one.
    _golfball = left ? left->GetComponentInChildren<GolfBall>() : nullptr;
}

void ShankPrankel::OnBallInHole(GolfBall* golfBall) {
    if (!golfBall) return;
    // This comes before the identity test below, so balls this Prankel did not throw count too, as
    // long as they have an owner.
    if (!Throwing() && golfBall->Owner()) {
        if (game::Character* character = Character()) character->Laugh();
    }
    if (golfBall != _golfball.Get()) return;
    golfBall->RemoveInteraction();
    // Only the ball's part goes: what it was stays in the hole.
    StartRoutine(RemoveBallComponent(_golfball));
    // Cleared at once rather than after the wait: the routine has its own copy of the reference,
    // and the next throw need not wait for the removal.
    _golfball = nullptr;
}

engine::Routine ShankPrankel::RemoveBallComponent(engine::Ref<GolfBall> ball) {
    co_await engine::Wait::Seconds(kSunkBallKeepTime);
    // The ball may have been destroyed during the wait, so the reference is resolved only now.
    if (GolfBall* b = ball.Get()) engine::Object::Destroy(b);
}

}  // namespace game
