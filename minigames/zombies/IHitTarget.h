#pragma once

namespace engine {
class Transform;
}

namespace game {

/// Something a swing of the bat can stun.
class IHitTarget {
public:
    virtual ~IHitTarget() = default;
    virtual engine::Transform* Transform() const = 0;
    virtual void Stun(float duration) = 0;
};

}  // namespace game
