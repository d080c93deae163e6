#pragma once

namespace engine {
class Transform;
}

namespace game {

class PickUpItemHolder;

/// Where carried items are handed over (a crate, a cart).
class IPickUpItemDropoff {
public:
    virtual ~IPickUpItemDropoff() = default;
    /// Where the items are delivered.
    virtual engine::Transform* DropOffTransform() const = 0;
    /// Takes items from the holder.
    virtual void DropOff(PickUpItemHolder& holder) = 0;
};

}  // namespace game
