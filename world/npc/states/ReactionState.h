#pragma once

#include "core/statemachine/IState.h"
#include "engine/core/Ref.h"
#include "progression/customization/CharacterReaction.h"
#include "world/character/Character.h"

namespace game {

/// The NPC reacts (laughs, cheers, sulks) and holds still for the move delay, which the owner
/// waits out.
class ReactionState : public qvtools::statemachine::IState {
public:
    ReactionState(game::Character* character, CharacterReaction reaction, float moveDelay);

    void OnEnter() override;
    void Tick() override {}
    void OnExit() override {}

private:
    engine::Ref<game::Character> _character;
    CharacterReaction _reaction;
    float _moveDelay;
};

}  // namespace game
