#pragma once

namespace engine {
class Transform;
}

namespace game {

class IPlaceable;

/// Something that holds placeables (a person's balloon holder, the balloon cart). Implemented
/// by scene components only, so whoever keeps one can tell when it is gone.
class IHoldPlaceable {
public:
    virtual ~IHoldPlaceable() = default;
    /// Where the holder stands.
    virtual engine::Transform* HolderTransform() const = 0;
    /// Takes the placeable when it is of a kind it keeps and it has room.
    virtual void Attach(IPlaceable* placeable) = 0;
    /// Lets go of one of what it holds (a dart struck it).
    virtual void Remove() = 0;
};

}  // namespace game
