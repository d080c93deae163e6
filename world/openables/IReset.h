#pragma once

namespace game {

/// Puts a scene object back to its starting state; runner sections and minigames reset their
/// props through it.
class IReset {
public:
    virtual ~IReset() = default;
    virtual void Reset() = 0;
};

}  // namespace game
