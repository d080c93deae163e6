#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Event.h"
#include "engine/physics/Collider.h"

namespace game {

/// A pop-up target of the tank gallery: up from the intro until a shell knocks it down.
class TankTarget : public engine::Component {
public:
    static constexpr const char* kShowParameter = "Show";

    /// Raised by every hit.
    static inline engine::Event<> TargetHit;

    /// Scores (in a run), says so, and falls with its collider off until the next Reset.
    void Hit();
    /// Stands it up again.
    void Reset();
    bool Standing() const;

    engine::Collider* TargetCollider() const { return _collider.Get(); }

    void Start() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_animator", _animator);
        f("_collider", _collider);
        f("_scoreTransform", _scoreTransform);
    }

private:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::Transform> _scoreTransform;
};

}  // namespace game
