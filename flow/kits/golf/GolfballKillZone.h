#pragma once

#include "engine/core/Component.h"

namespace game {

/// Out of bounds: a golf ball that enters is removed two seconds later.
class GolfballKillZone : public engine::Component {
public:
    static constexpr float kRemoveDelay = 2.0f;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
