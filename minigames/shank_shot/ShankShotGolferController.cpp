/*
 * Plays a golfer through a state machine: walk to a spot near a green, place a ball, swing, watch
 * it, then walk to where it stopped and swing again. Transitions from any state break in when the
 * ball is sunk, hit by someone else or gone. Several conditions do work as they turn true, such as
 * drawing a green, removing a ball or redirecting the walk, so calling one merely to look changes
 * the round. The golfer's FinishedHole event just sets two flags, which the sunk-ball conditions
 * then consume.
 */
#include "minigames/shank_shot/ShankShotGolferController.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"
#include "flow/kits/golf/GolfBall.h"
#include "flow/kits/golf/GolfGreen.h"
#include "flow/kits/golf/GolfHole.h"
#include "flow/kits/golf/Golfer.h"
#include "minigames/shank_shot/ShankShotMinigameManager.h"
#include "world/character/Character.h"
#include "world/throwing/AimAbility.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace game {

ENGINE_COMPONENT(ShankShotGolferController);

glm::vec2 ShankShotGolferController::UnitDirection(glm::vec2 draw) {
    const float length = glm::length(draw);
    // A draw of (0.3, 0.4) has length 0.5 and becomes (0.6, 0.8). Closer to zero than this limit,
    // the division could give NaN.
    if (length > 1e-6f) return draw / length;
    const float angle = engine::Random::Range(0.0f, glm::two_pi<float>());
    return {std::cos(angle), std::sin(angle)};
}

void ShankShotGolferController::Awake() {
    _golfer = gameObject()->GetComponent<game::Golfer>();
    _character = gameObject()->GetComponent<game::Character>();
}

void ShankShotGolferController::OnEnable() {
    if (game::Golfer* golfer = _golfer.Get())
        _finishedSubscription = golfer->FinishedHole.Subscribe(this, [this](bool success) { HoleComplete(success); });
}

void ShankShotGolferController::OnDisable() { _finishedSubscription.Reset(); }

// Only notes the result. PlayerSunkBall or GolferSunkBall picks it up, depending on success, and
// clears the mark so that one sunk ball brings one reaction.
void ShankShotGolferController::HoleComplete(bool success) {
    _success = success;
    _ballInHole = true;
}

void ShankShotGolferController::SetGreen(GolfGreen* targetGreen) {
    _green = targetGreen;
    if (game::Golfer* golfer = _golfer.Get()) golfer->SetTargetHole(targetGreen ? targetGreen->Hole() : nullptr);
}

void ShankShotGolferController::PlaceApproachSpot() {
    engine::Transform* spot = _targetPosition.Get();
    GolfGreen* green = _green.Get();
    if (!spot || !green) return;
    const glm::vec2 d = UnitDirection(engine::Random::InsideUnitCircle());
    // A direction of (0.6, 0.8) gives the offset (3, 0, 4), which is 5 long, at the green's own
    // height.
    spot->SetPosition(green->transform()->position() + glm::vec3(d.x, 0.0f, d.y) * kApproachDistance);
}

void ShankShotGolferController::Init() {
    _manager = dynamic_cast<ShankShotMinigameManager*>(MinigameManager::Instance.Get());
    if (engine::Transform* spot = _targetPosition.Get()) {
        // It stays put while the golfer walks to it.
        spot->gameObject()->SetName(gameObject()->name() + " Target Position");
        spot->SetParent(transform()->parent(), true);
    }
    _stateMachine = std::make_unique<qvtools::statemachine::StateMachine>();
    ShankShotMinigameManager* manager = _manager.Get();
    SetGreen(manager ? manager->DrawGreen() : nullptr);
    PlaceApproachSpot();

    game::Character* character = _character.Get();
    _moveToState = std::make_unique<MoveToState>(character, _targetPosition.Get(), false);
    _placeBall = std::make_unique<ActionState>([this] { PlaceBall(); }, kPlaceBallTime, "PlaceBall");
    _swingState = std::make_unique<ActionState>([this] { SwingState(); }, kSwingTime, "Swing");
    _freakOutAction = std::make_unique<ActionState>([this] { FreakOut(); }, kReactionTime, "FreakOut");
    _cheerAction = std::make_unique<ActionState>([this] { Cheer(); }, kReactionTime, "Cheer");
    // There is no ball to watch yet; PlaceBall sets the target.
    _lookAtBallState = std::make_unique<LookAtState>(character, nullptr);

    auto& machine = *_stateMachine;
    machine.AddAnyTransition(_freakOutAction.get(), [this] { return PlayerSunkBall(); });
    machine.AddAnyTransition(_freakOutAction.get(), [this] { return PlayerHitBall(); });
    machine.AddAnyTransition(_cheerAction.get(), [this] { return GolferSunkBall(); });
    machine.AddAnyTransition(_moveToState.get(), [this] { return ReadyForNewBall(); });

    // Arriving at the walk's target leads two ways: without a ball the golfer places one, and with
    // a ball, after BallStopped sent it there, it swings.
    auto hasBall = [this] { return _golfer && _golfer->CurrentBall(); };
    machine.AddTransition(_moveToState.get(), _placeBall.get(), [this, hasBall] { return _moveToState->AtTarget() && !hasBall(); });
    machine.AddTransition(_placeBall.get(), _swingState.get(), [this] {
        GolfBall* ball = _golfer ? _golfer->CurrentBall() : nullptr;
        engine::Transform* stance = ball ? ball->TargetTransform() : nullptr;
        // The placing time running out is not enough: the golfer must also stand within
        // kStanceReach of the ball's stance before it swings.
        return _placeBall->IsFinished() && stance && glm::distance(transform()->position(), stance->position()) <= kStanceReach;
    });
    machine.AddTransition(_swingState.get(), _lookAtBallState.get(), [this] { return _swingState->IsFinished(); });
    machine.AddTransition(_lookAtBallState.get(), _moveToState.get(), [this] { return BallStopped(); });
    machine.AddTransition(_moveToState.get(), _swingState.get(), [this, hasBall] { return _moveToState->AtTarget() && hasBall(); });
    machine.AddTransition(_lookAtBallState.get(), _placeBall.get(),
                          [this] { return !_lookAtBallState->Target() && ReadyForNewBall(); });
    machine.SetState(_moveToState.get());
}

void ShankShotGolferController::Tick() {
    if (_stateMachine && _stateMachine->CurrentState()) _stateMachine->Tick();
}

// --- conditions ---

bool ShankShotGolferController::PlayerHitBall() const {
    game::Golfer* golfer = _golfer.Get();
    GolfBall* ball = golfer ? golfer->CurrentBall() : nullptr;
    AimAbility* hitter = ball ? ball->LastPersonHit() : nullptr;
    // A hitter can only come from the golfer's own ball, so golfer is not null here. The answer
    // stays true while that ball remains current and its last hitter is someone else.
    return hitter && hitter != golfer->Aim();
}

void ShankShotGolferController::ForgetSunkBall(float removeDelay) {
    _ballInHole = false;
    // The watched target is dropped before the ball is removed, so the look state is not left
    // pointing at it.
    if (_lookAtBallState) _lookAtBallState->UpdateTarget(nullptr);
    game::Golfer* golfer = _golfer.Get();
    if (GolfBall* ball = golfer ? golfer->CurrentBall() : nullptr) {
        ball->RemoveInteraction();
        ball->Remove(removeDelay);
    }
}

bool ShankShotGolferController::PlayerSunkBall() {
    // A hole finished without success is taken as the player's doing. The ball then goes after
    // kPlayerSunkRemoveDelay, while one the golfer sank goes with no delay.
    if (!_ballInHole || _success) return false;
    ForgetSunkBall(kPlayerSunkRemoveDelay);
    return true;
}

bool ShankShotGolferController::GolferSunkBall() {
    if (!_ballInHole || !_success) return false;
    ForgetSunkBall(0.0f);
    return true;
}

bool ShankShotGolferController::ReadyForNewBall() {
    qvtools::statemachine::IState* current = CurrentState();
    // Having no ball is normal while walking up or placing one. Without this test the any-state
    // transition would draw another green in the middle of the walk.
    if (current == _placeBall.get() || current == _moveToState.get()) return false;
    if (!_freakOutAction->IsFinished() && !_cheerAction->IsFinished()) return false;
    if (_golfer && _golfer->CurrentBall()) return false;
    ShankShotMinigameManager* manager = _manager.Get();
    // From here on the call changes things, so every refusal has to come first. The manager is
    // given the old green to choose the new one.
    SetGreen(manager ? manager->GetNewGreen(_green.Get()) : _green.Get());
    PlaceApproachSpot();
    // BallStopped may have left the walk aimed at the previous ball's stance.
    _moveToState->UpdateTarget(_targetPosition.Get());
    return true;
}

bool ShankShotGolferController::BallStopped() {
    // A sunk ball may lie still as well; it is left to the sunk-ball conditions.
    if (_ballInHole) return false;
    GolfBall* ball = _golfer ? _golfer->CurrentBall() : nullptr;
    if (!ball || ball->Speed() > 0.0f) return false;
    if (GolfGreen* green = _green.Get()) {
        glm::vec3 centre = green->transform()->position();
        // Taking the ball's height keeps the turn level: with the green at height 2 and the ball
        // at 0.5, it looks at a point at 0.5 and does not tilt.
        centre.y = ball->transform()->position().y;
        // With the ball on the centre itself there is no direction to look in, so its rotation
        // stays.
        if (glm::distance(centre, ball->transform()->position()) > 1e-4f) ball->transform()->LookAt(centre);
    }
    // The walk now ends at the ball's stance, and since the golfer still has a ball, arriving
    // there leads to the swing.
    _moveToState->UpdateTarget(ball->TargetTransform());
    return true;
}

// --- actions ---

void ShankShotGolferController::PlaceBall() {
    game::Golfer* golfer = _golfer.Get();
    if (!golfer) return;
    golfer->SetNewBall();
    GolfBall* ball = golfer->CurrentBall();
    if (!ball) return;
    if (GolfHole* hole = golfer->TargetHole()) {
        glm::vec3 at = hole->transform()->position();
        at.y = ball->transform()->position().y;
        if (glm::distance(at, ball->transform()->position()) > 1e-4f) ball->transform()->LookAt(at);
    }
    // The ball is turned to the hole first, so the golfer walks up to one that is already aimed.
    golfer->MoveToBall();
    // Set ahead of the swing, so the look state has its target when the swing ends.
    if (_lookAtBallState) _lookAtBallState->UpdateTarget(ball->transform());
}

void ShankShotGolferController::SwingState() {
    if (game::Golfer* golfer = _golfer.Get()) golfer->Swing();
}

void ShankShotGolferController::FreakOut() {
    game::Character* character = _character.Get();
    if (!character) return;
    // The reaction can break in on a walk, so the mover is halted before it plays.
    if (Movement* mover = character->GetMovement()) mover->StopAgent();
    character->BadReaction();
}

void ShankShotGolferController::Cheer() {
    game::Character* character = _character.Get();
    if (!character) return;
    // As in FreakOut, a walk under way must end before the reaction starts.
    if (Movement* mover = character->GetMovement()) mover->StopAgent();
    character->Reaction(CharacterReaction::ReactPositive);
}

}  // namespace game
