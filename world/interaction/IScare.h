#pragma once

namespace engine {
class Transform;
}

namespace game {

/// Something a shout scares; what it does then is its own business.
class IScare {
public:
    virtual ~IScare() = default;
    /// The scarer's position and facing.
    virtual void Scare(engine::Transform* target) = 0;
};

}  // namespace game
