#pragma once

#include "core/statemachine/IState.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "world/character/Character.h"

namespace game {

/// Walks the NPC to a target, following it while it moves.
class MoveToState : public qvtools::statemachine::IState {
public:
    static constexpr float kArrivalDistance = 0.2f;

    MoveToState(game::Character* character, engine::Transform* target, bool useSecondary);

    void OnEnter() override;
    void Tick() override;
    void OnExit() override;

    void UpdateTarget(engine::Transform* target) { _target = target; }
    engine::Transform* Target() const { return _target.Get(); }
    /// Within 0.2 units of the target; false without one.
    bool AtTarget() const { return AtTarget(kArrivalDistance); }
    /// Within the distance of the target; false without one.
    bool AtTarget(float distance) const;

private:
    game::Movement* Mover() const;

    engine::Ref<game::Character> _character;
    engine::Ref<engine::Transform> _target;
    bool _useSecondary;
};

}  // namespace game
