#pragma once

#include "flow/minigame/AwardPoints.h"
#include "world/character/Modifier.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

/// Something the player can pick up and carry to a drop-off (a box, a bag of groceries).
class IPickUpItem {
public:
    virtual ~IPickUpItem() = default;
    /// What delivering it scores.
    virtual AwardPoints Score() const = 0;
    /// Its pose, which the holder re-parents into a carry slot.
    virtual engine::Transform* PickUpTransform() const = 0;
    /// Its object, which keys its speed modifier on the carrier.
    virtual engine::GameObject* PickUpObject() const = 0;
    /// What it does to the carrier's speed while carried.
    virtual const game::Modifier& Modifier() const = 0;
};

}  // namespace game
