/*
 * Declares a state that holds references to a character and a target and does its work in Tick
 * alone, with nothing to set up or undo.
 */
#pragma once

#include "core/statemachine/IState.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "world/character/Character.h"

namespace game {

/// The NPC turns on the spot toward its target.
class LookAtState : public qvtools::statemachine::IState {
public:
    LookAtState(game::Character* character, engine::Transform* target);

    void OnEnter() override {}
    void Tick() override;
    void OnExit() override {}

    engine::Transform* Target() const { return _target.Get(); }
    // Takes effect on the next Tick, which reads the target afresh.
    void UpdateTarget(engine::Transform* target) { _target = target; }

private:
    engine::Ref<game::Character> _character;
    engine::Ref<engine::Transform> _target;
};

}  // namespace game
