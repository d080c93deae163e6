#pragma once

namespace engine {
class Transform;
}

namespace game {

/// Something a holder keeps in one of its slots: told the slot it floats to and the point its
/// string is tied to.
class IPlaceable {
public:
    virtual ~IPlaceable() = default;
    virtual void UpdatePosition(engine::Transform* target, engine::Transform* anchor) = 0;
};

}  // namespace game
