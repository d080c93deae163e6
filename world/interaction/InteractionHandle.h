#pragma once

#include "engine/core/Ref.h"
#include "world/interaction/IInteraction.h"

namespace game {

/// An interaction held across frames: reads as none once the object behind it is gone.
class InteractionHandle {
public:
    InteractionHandle() = default;
    InteractionHandle(IInteraction* interaction);

    IInteraction* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    /// Same object, whether or not it is still alive.
    bool Is(const IInteraction* interaction) const;

private:
    engine::Ref<engine::Object> _object;
};

}  // namespace game
