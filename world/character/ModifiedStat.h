#pragma once

#include "engine/core/Object.h"
#include "world/character/Modifier.h"

#include <utility>
#include <vector>

namespace game {

/// A mover's speed modifiers, one per source object. The sum, not each value, is clamped to
/// kMinModifier .. the authored upper bound; Value() is the speed factor 1 + that sum.
class ModifiedStat {
public:
    static constexpr float kMinModifier = -0.7f;

    /// False (and nothing changes) when the source already has a modifier.
    bool Add(const engine::Object* source, const Modifier& modifier);
    /// Removes the source's entry if it has one; the sum is recomputed either way.
    void Remove(const engine::Object* source);
    /// The same by the source's handle, which still names a source that is gone.
    void Remove(engine::ObjectHandle source);
    /// Forgets every entry; the sum goes back to 0.
    void Reset();

    bool Has(const engine::Object* source) const;
    float TotalModifiers() const { return _totalModifiers; }
    float Value() const { return 1.0f + _totalModifiers; }
    float MaxModifier() const { return _maxModifier; }

    template <class F>
    void Fields(F& f) {
        f("_maxModifier", _maxModifier);
    }

private:
    void Recompute();

    std::vector<std::pair<engine::ObjectHandle, Modifier>> _modifiers;
    float _totalModifiers = 0.0f;
    float _maxModifier = 2.0f;
};

}  // namespace game
