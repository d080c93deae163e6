#pragma once

#include "core/statemachine/IState.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Subscription.h"
#include "world/character/Character.h"
#include "world/npc/paths/PathingController.h"
#include "world/stealth/AwarenessController.h"

#include <glm/glm.hpp>

namespace game {

class HideAndSeekNpcController;

namespace hide_and_seek {

/// Walks toward the path's current point, asking again every tick.
class PatrolState : public qvtools::statemachine::IState {
public:
    PatrolState(game::Character* character, PathingController* pathingController);
    void OnEnter() override;
    void Tick() override;
    void OnExit() override;

private:
    engine::Ref<game::Character> _character;
    engine::Ref<PathingController> _pathingController;
};

/// Waits out the path's look time at a point, turning toward its point of interest when the
/// path stops to look; the wait holds even with nothing to look at.
class LookAtWaypointTargetState : public qvtools::statemachine::IState {
public:
    explicit LookAtWaypointTargetState(HideAndSeekNpcController& npc);
    void OnEnter() override;
    void Tick() override;
    void OnExit() override;

    bool IsDone = false;

private:
    HideAndSeekNpcController& _npc;
    double _timer = 0.0;
    engine::Ref<engine::Transform> _lookTarget;
};

/// Stands and stares where the player was last seen or heard, until three quiet seconds pass.
class InvestigateState : public qvtools::statemachine::IState {
public:
    static constexpr float kDefaultDuration = 3.0f;
    static constexpr float kMoveDelay = 4.0f;
    static constexpr float kNearEnough = 1.0f;

    InvestigateState(AwarenessController* awareness, game::Character* character);
    void OnEnter() override;
    void Tick() override;
    void OnExit() override;

    bool IsFinished = false;
    const glm::vec3& TargetPosition() const { return _targetPosition; }

private:
    void Renew();

    engine::Ref<AwarenessController> _awareness;
    engine::Ref<game::Character> _character;
    glm::vec3 _targetPosition{0.0f};
    float _timer = 0.0f;
    float _duration = kDefaultDuration;
    engine::Subscription _heard;
    engine::Subscription _seen;
};

/// Runs at the player.
class ChaseState : public qvtools::statemachine::IState {
public:
    ChaseState(engine::Transform* target, game::Character* character);
    void OnEnter() override {}
    void Tick() override;
    void OnExit() override;

private:
    engine::Ref<engine::Transform> _target;
    engine::Ref<game::Character> _character;
};

/// Grabs the player and holds the guard for the reset time.
class CatchState : public qvtools::statemachine::IState {
public:
    CatchState(HideAndSeekNpcController& npc, float resetTime);
    void OnEnter() override;
    void Tick() override {}
    void OnExit() override;

    bool IsFinished() const;

private:
    HideAndSeekNpcController& _npc;
    float _resetTime = 1.0f;
    double _resetTimer = 0.0;
};

}  // namespace hide_and_seek
}  // namespace game
