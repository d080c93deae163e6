#pragma once

#include "core/events/GameEvent.h"
#include "core/utils/InitialTransform.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/AuthoredEvent.h"
#include "engine/events/Event.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "world/openables/IReset.h"

#include <vector>

namespace game {

/// A stack of rolls on a raised spot: held still until something with a body of its own
/// runs into its trigger, then knocked over once, every item flung away from the hitter. It
/// counts the items of the stack that land in a target and raises its game event once all of
/// them have; a reset stacks them again but keeps that count.
class StackedItems : public engine::Component, public IReset {
public:
    /// Raised with the number of items of a stack when it is knocked over.
    static inline engine::Event<int> ItemsHit;
    /// Raised when the stack is knocked over.
    engine::AuthoredEvent<> OnHit;

    /// One more item of this stack landed in a target.
    void IncrementTarget();
    /// Every item back in its place, still and upright, and the trigger armed again.
    void Reset() override;

    const std::vector<engine::Ref<engine::Rigidbody>>& Rigidbodies() const { return _rigidbodies; }
    int TargetHits() const { return _targetHit; }
    /// Knocked over since the last reset.
    bool Knocked() const;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("OnHit", OnHit);
        f("_rigidbodies", _rigidbodies);
        f("_trigger", _trigger);
        f("_power", _power);
        f("_forceMode", _forceMode);
        f("_uniform", _uniform);
        f("_gameEvent", _gameEvent);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Reset", &StackedItems::Reset);
    }

private:
    bool OwnBody(const engine::Rigidbody* body) const;
    void KnockOver(engine::Transform& hitter);

    std::vector<engine::Ref<engine::Rigidbody>> _rigidbodies;
    engine::Ref<engine::Collider> _trigger;
    float _power = 2.0f;
    engine::ForceMode _forceMode = engine::ForceMode::Force;
    bool _uniform = false;
    engine::AssetRef<GameEvent> _gameEvent;

    /// The pose of each stacked item when the stack woke, in the order of _rigidbodies.
    std::vector<InitialTransform> _startingTransforms;
    int _targetHit = 0;
};

}  // namespace game
