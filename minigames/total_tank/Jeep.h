#pragma once

#include "engine/core/Component.h"
#include "engine/events/Event.h"

namespace game {

/// The jeep a spawner drives out: every hit scores, however many in one reveal.
class Jeep : public engine::Component {
public:
    /// Raised by every hit.
    static inline engine::Event<> JeepHit;
    /// For the older manager's count; nothing in the gallery raises it.
    engine::Event<Jeep*> Destroyed;

    void Hit();
    float DestroyedAt() const { return _destroyedAt; }

private:
    float _destroyedAt = 0.0f;
};

}  // namespace game
