#pragma once

#include "core/statemachine/IState.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "world/character/Character.h"

#include <functional>

namespace game {

/// The NPC plays its interaction, holds still for 1.5 s (its mover's move delay, which the
/// owner waits out) and runs the action once on entry, facing the target meanwhile.
class InteractionState : public qvtools::statemachine::IState {
public:
    static constexpr float kInteractionDelay = 1.5f;

    InteractionState(game::Character* character, std::function<void()> action, engine::Transform* target);

    void OnEnter() override;
    void Tick() override;
    void OnExit() override {}

    void UpdateTarget(engine::Transform* target) { _target = target; }
    engine::Transform* Target() const { return _target.Get(); }

private:
    engine::Ref<game::Character> _character;
    std::function<void()> _action;
    engine::Ref<engine::Transform> _target;
};

}  // namespace game
