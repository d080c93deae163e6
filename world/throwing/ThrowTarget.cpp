/*
 * Scores thrown objects that enter its trigger. Start takes the base value from the minigame's
 * point table, and modifiers added or removed later change what Points returns. A hit raises
 * TargetHit, then spawns the effect, then counts on the stack the object is parented to, if there
 * is one.
 */
#include "world/throwing/ThrowTarget.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"
#include "flow/minigame/MinigameManager.h"
#include "minigames/tp_swish/StackedItems.h"
#include "world/throwing/ThrownObject.h"

#include <cmath>

namespace game {

ENGINE_COMPONENT(ThrowTarget);

void ThrowTarget::Awake() {
    _collider = gameObject()->GetComponent<engine::Collider>();
    if (!_collider || !_collider->isTrigger())
        engine::Log::Error("Throw target collider needs to be set to trigger ({})", gameObject()->Path());
}

void ThrowTarget::Start() {
    MinigameManager* manager = MinigameManager::Instance.Get();
    if (!manager) {
        // A target placed in a zone has no point table to read.
        engine::Log::Warn("Throw target '{}' has no minigame manager to score for; its hits are worth nothing",
                           gameObject()->Path());
        // Points multiplies this value, so hits are still announced but with 0 points.
        _defaultValue = _pointValue = 0;
        return;
    }
    const MinigamePoints& points = manager->Points();
    _defaultValue = _pointValue = _isGoldenCart ? points.Add.Major : points.Add.Minor;
}

// A value of 5 at a modifier of 0.5 is 2.5 and gives 2, while 7 is 3.5 and gives 4.
int ThrowTarget::Points() const {
    // nearbyint rounds in the default mode: to nearest, halves to even.
    return static_cast<int>(std::nearbyint(static_cast<float>(_pointValue) * _modifier.Value()));
}

void ThrowTarget::AddPointModifier(const engine::Object* source, const Modifier& modifier) {
    _modifier.Add(source, modifier);
}

void ThrowTarget::RemoveModifier(const engine::Object* source) { _modifier.Remove(source); }

void ThrowTarget::ResetPointModifier() { _modifier.Reset(); }

void ThrowTarget::OnTriggerEnter(engine::Collider& other) {
    ThrownObject* thrown = other.gameObject()->GetComponent<ThrownObject>();
    if (!thrown) return;
    // Points is worked out at the moment of the hit, so the modifiers in force then decide the
    // score.
    TargetHit.Raise(thrown, Points());
    if (VFXSpawn* effect = _targetHitVFX.Get()) effect->SpawnVFX();
    engine::Transform* parent = thrown->transform()->parent();
    if (!parent) return;
    if (StackedItems* stack = parent->gameObject()->GetComponent<StackedItems>()) stack->IncrementTarget();
}

}  // namespace game
