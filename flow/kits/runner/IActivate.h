#pragma once

namespace game {

/// A prop of a runner section that starts its work when the section becomes active.
class IActivate {
public:
    virtual ~IActivate() = default;
    virtual void Activate() = 0;
};

}  // namespace game
