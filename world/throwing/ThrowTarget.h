#pragma once

#include "core/effects/VFXSpawn.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/physics/Collider.h"
#include "world/character/ModifiedStat.h"
#include "world/character/Modifier.h"

namespace game {

class ThrownObject;

/// A scoring volume (a cart, a basket): every thrown object that comes in is reported with
/// the target's points, the running minigame's minor (or, for a golden cart, major) gain
/// times the target's point multipliers, rounded half to even. Outside a minigame it is worth
/// nothing.
class ThrowTarget : public engine::Component {
public:
    engine::Event<ThrownObject*, int> TargetHit;

    /// The points of a hit now.
    int Points() const;
    void AddPointModifier(const engine::Object* source, const Modifier& modifier);
    void RemoveModifier(const engine::Object* source);
    void ResetPointModifier();
    void Reset() { ResetPointModifier(); }
    const ModifiedStat& PointModifier() const { return _modifier; }

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_modifier", _modifier);
        f("_targetHitVFX", _targetHitVFX);
        f("_isGoldenCart", _isGoldenCart);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Reset", &ThrowTarget::Reset);
        m("ResetPointModifier", &ThrowTarget::ResetPointModifier);
    }

private:
    int _defaultValue = 0;
    int _pointValue = 0;
    ModifiedStat _modifier;
    engine::Ref<VFXSpawn> _targetHitVFX;
    bool _isGoldenCart = false;
    engine::Ref<engine::Collider> _collider;
};

}  // namespace game
