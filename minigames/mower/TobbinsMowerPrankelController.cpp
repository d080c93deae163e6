/*
 * Moves a bystander between idling, running to a spot and throwing, using a state machine whose
 * transitions read this component's fields. Events never change the state directly: a position
 * update swaps the target and a streak raises the throw flag, and the transitions built in Init
 * act on them when they are next evaluated. Subscriptions start on enable, independently of Init,
 * so the score handler has to cope with a machine that does not exist yet. The idle and run states
 * are owned here, while the thrower is a component that is only referenced.
 */
#include "minigames/mower/TobbinsMowerPrankelController.h"

#include "engine/Time.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"
#include "flow/minigame/MinigameManager.h"
#include "world/triggers/CharacterPositionTrigger.h"

#include <glm/geometric.hpp>

#include <limits>

namespace game {

ENGINE_COMPONENT(TobbinsMowerPrankelController);

void TobbinsMowerPrankelController::OnEnable() {
    _scoreSubscription = MinigameManager::OnScoreAdded.Subscribe(this, [this](int total, int change) { React(total, change); });
    _positionSubscription = CharacterPositionTrigger::UpdatePositions.Subscribe(
        this, [this](const std::vector<CharacterPosition>& positions) { SetPosition(positions); });
    if (_prankel == Prankel::Tobbin)
        _streakSubscription = MinigameManager::OnStreakExtended.Subscribe(this, [this](int streak) { CheckPowerUp(streak); });
}

void TobbinsMowerPrankelController::OnDisable() {
    _scoreSubscription.Reset();
    _positionSubscription.Reset();
    _streakSubscription.Reset();
}

float TobbinsMowerPrankelController::DistanceToTarget() const {
    const engine::Transform* target = _targetTransform.Get();
    const game::Character* character = Character();
    if (!target || !character) return std::numeric_limits<float>::infinity();
    return glm::distance(character->transform()->position(), target->position());
}

void TobbinsMowerPrankelController::Init() {
    game::Character* character = Character();
    if (character && character->GetMovement()) character->GetMovement()->Reset();
    _targetTransform = _initialTransform;
    _stateMachine = std::make_unique<qvtools::statemachine::StateMachine>();
    ThrowerAiController* thrower = _throwerController.Get();
    // The wait is one cooldown counted from now: at time 10 with a cooldown of 4, ThrowRule holds
    // the non-Tobbin kind back until the clock has passed 14.
    _initialDelay = static_cast<float>(engine::Time::time) + (thrower ? thrower->CooldownDuration() : 0.0f);
    _throwObject = false;
    _idleState = std::make_unique<IdleState>(character, Player() ? Player()->transform() : nullptr);
    _moveToState = std::make_unique<MoveToState>(character, _targetTransform.Get(), true);

    auto& machine = *_stateMachine;
    // Arriving and leaving use different distances so that the two states don't flicker: it stops
    // within 0.2 of the spot, and one standing 0.6 away stays idle because a run needs more than
    // 1.0.
    machine.AddTransition(_moveToState.get(), _idleState.get(), [this] { return DistanceToTarget() < kArrivalDistance; });
    machine.AddAnyTransition(_moveToState.get(), [this] {
        // Handing over the target inside the condition lets a run follow a spot that changed after
        // Init. The null test below matters because the distance is infinite without a target.
        _moveToState->UpdateTarget(_targetTransform.Get());
        return _targetTransform && DistanceToTarget() > kLeaveDistance;
    });
    if (thrower) {
        thrower->Init();
        machine.AddTransition(thrower, _idleState.get(), [this] {
            // Clearing the flag while the throw is under way spends the request; left set, it
            // would send Tobbin straight into another throw on returning to idle.
            _throwObject = false;
            ThrowerAiController* t = _throwerController.Get();
            return t && t->OnCooldown();
        });
        machine.AddTransition(_idleState.get(), thrower, [this] { return ThrowRule(); });
    }
    machine.SetState(_idleState.get());
}

bool TobbinsMowerPrankelController::ThrowRule() {
    if (_prankel == Prankel::Tobbin) return _throwObject;
    ThrowerAiController* thrower = _throwerController.Get();
    if (static_cast<float>(engine::Time::time) > _initialDelay) {
        _throwObject = thrower && !thrower->OnCooldown();
        return _throwObject;
    }
    _throwObject = false;
    return false;
}

void TobbinsMowerPrankelController::CheckPowerUp(int streak) {
    // Streaks of 3, 6 and 9 ask for a throw. The first test keeps out a streak of 0, which also
    // divides evenly.
    if (streak > 2 && streak % kStreakStep == 0) _throwObject = true;
}

void TobbinsMowerPrankelController::SetPosition(const std::vector<CharacterPosition>& positions) {
    for (const CharacterPosition& position : positions) {
        // An entry with no character is skipped first, so it can't match a controller that has
        // none either. The first match wins.
        if (!position.Character.Get() || position.Character.Get() != Character()) continue;
        _targetTransform = position.Transform;
        return;
    }
}

void TobbinsMowerPrankelController::React(int total, int change) {
    // Score changes come before the first Init and while it runs or throws: it reacts only idle.
    if (!_stateMachine || !_idleState || _stateMachine->CurrentState() != _idleState.get() || total < 1) return;
    game::Character* character = Character();
    if (!character) return;
    if (change < 0) {
        const int count = static_cast<int>(_scoreLostReaction.size());
        if (count == 0) return;
        // The last reaction is only played when it is the only one.
        const int index = count == 1 ? 0 : engine::Random::Range(0, count - 1);
        character->Reaction(_scoreLostReaction[static_cast<size_t>(index)]);
    } else if (total % kGainReactionPeriod <= kGainReactionWindow) {
        // Gains get a reaction only early in each stretch of 120 points: a total of 130 leaves 10
        // and passes, 150 leaves 30 and stays quiet.
        character->Reaction(_scoreGainReaction);
    }
}

}  // namespace game
