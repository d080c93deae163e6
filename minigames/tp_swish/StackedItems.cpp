/*
 * Knocks a stack of bodies over when a foreign body enters its trigger, and can put it back. The
 * trigger's enabled flag doubles as the fallen state: a hit turns it off, Knocked reads it, and
 * Reset turns it on.
 */
#include "minigames/tp_swish/StackedItems.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(StackedItems);

void StackedItems::Awake() {
    _startingTransforms.clear();
    // An empty reference still gets an entry, so both lists share the same indices for Reset.
    for (const auto& ref : _rigidbodies) _startingTransforms.emplace_back(ref ? ref->transform() : nullptr);
}

bool StackedItems::OwnBody(const engine::Rigidbody* body) const {
    return std::any_of(_rigidbodies.begin(), _rigidbodies.end(), [body](const engine::Ref<engine::Rigidbody>& ref) { return ref == body; });
}

bool StackedItems::Knocked() const {
    engine::Collider* trigger = _trigger.Get();
    return trigger && !trigger->enabled();
}

void StackedItems::OnTriggerEnter(engine::Collider& other) {
    engine::Rigidbody* body = other.attachedRigidbody();
    // The stack's own items overlap the trigger too and must not set it off.
    if (!body || OwnBody(body)) return;
    // A stack falls once, until it is reset.
    if (engine::Collider* trigger = _trigger.Get()) trigger->SetEnabled(false);
    OnHit.Invoke();
    ItemsHit.Raise(static_cast<int>(_rigidbodies.size()));
    KnockOver(*body->transform());
}

void StackedItems::KnockOver(engine::Transform& hitter) {
    const glm::vec3 from = hitter.position();
    const glm::vec3 forward = hitter.forward();
    for (const auto& ref : _rigidbodies) {
        engine::Rigidbody* item = ref.Get();
        if (!item) continue;
        // A kinematic body ignores forces, so it is released before the push.
        item->SetIsKinematic(false);
        item->SetConstraints(engine::RigidbodyConstraints::kNone);
        const glm::vec3 away = item->transform()->position() - from;
        item->AddTorque(away, _forceMode);
        // For an item 2 units ahead along the hitter's forward, the push before _power is 3
        // forward, or 1 when uniform; without _uniform it grows with distance.
        item->AddForce(_power * (_uniform ? forward : away + forward), _forceMode);
    }
}

void StackedItems::Reset() {
    for (size_t i = 0; i < _rigidbodies.size(); ++i) {
        engine::Rigidbody* item = _rigidbodies[i].Get();
        if (!item) continue;
        item->SetIsKinematic(true);
        item->SetConstraints(engine::RigidbodyConstraints::kFreezeRotation);
        if (i < _startingTransforms.size()) _startingTransforms[i].ResetLocal();
    }
    if (engine::Collider* trigger = _trigger.Get()) trigger->SetEnabled(true);
}

void StackedItems::IncrementTarget() {
    ++_targetHit;
    engine::Log::Info("Hit: {}", _targetHit);
    // Tested for equality, so counts past the number of items do not invoke the event again.
    if (_targetHit == static_cast<int>(_rigidbodies.size()) && _gameEvent) _gameEvent->Invoke();
}

}  // namespace game
