/*
 * Forwards the player's commands to the mover that GetMovement returns at the time of each call.
 * Scripted walks and blocking need a BaseMovement and do nothing with another kind, while Reset
 * accepts any Movement.
 */
#include "world/character/Player.h"

#include "engine/serialization/Register.h"
#include "world/character/BaseMovement.h"

namespace game {

ENGINE_COMPONENT(Player);

void Player::Start() { RebindMovement.Raise(GetMovement()); }

// Null both when there is no mover and when it is of another kind, so callers test the result.
BaseMovement* Player::PlayerMover() const { return dynamic_cast<BaseMovement*>(GetMovement()); }

void Player::MoveTo(engine::Transform* target, bool finishWhenDone) {
    if (BaseMovement* mover = PlayerMover()) mover->MoveTransition(target, finishWhenDone);
}

void Player::FinishMove() {
    if (BaseMovement* mover = PlayerMover()) mover->FinishTransition();
}

bool Player::Walking() const {
    BaseMovement* mover = PlayerMover();
    return mover && mover->Transition();
}

void Player::Reset() {
    if (Movement* movement = GetMovement()) movement->Reset();
}

void Player::Blocking(engine::Transform* blockTransform) {
    if (BaseMovement* mover = PlayerMover()) mover->SetBlockTarget(blockTransform);
}

}  // namespace game
