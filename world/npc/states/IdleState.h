#pragma once

#include "core/statemachine/IState.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "world/character/Character.h"

namespace game {

/// The NPC stands where it is and, when it has a target, turns to face it.
class IdleState : public qvtools::statemachine::IState {
public:
    IdleState(game::Character* character, engine::Transform* target);

    void OnEnter() override {}
    void Tick() override;
    void OnExit() override {}

    engine::Transform* Target() const { return _target.Get(); }

private:
    engine::Ref<game::Character> _character;
    engine::Ref<engine::Transform> _target;
};

}  // namespace game
