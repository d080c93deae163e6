/*
 * Sets the local position from the target's plus the offset on each update, and leaves the object
 * alone without a target.
 */
#include "core/utils/FollowPosition.h"

#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"

namespace game {

ENGINE_COMPONENT(FollowPosition);

void FollowPosition::Update() {
    if (engine::Transform* target = _target.Get()) transform()->SetLocalPosition(target->localPosition() + _offset);
}

}  // namespace game
