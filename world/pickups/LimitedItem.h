#pragma once

#include "core/flags/BoolGameFlag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "world/triggers/TriggerEvent.h"

namespace engine {
class Animator;
}

namespace game {

class VFXSpawn;

/// An item that can be taken once in the whole game: the first touch of the player sets its
/// flag, plays its effect and raises TriggerEnter; later touches, in any scene or launch, do
/// nothing. The object itself stays unless content hides it by the flag.
class LimitedItem : public TriggerEvent {
public:
    BoolGameFlag* LimitedItemFlag() const { return _limitedItemFlag.Get(); }

    void OnTriggerEnter(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        TriggerEvent::Fields(f);
        f("LimitedItemFlag", _limitedItemFlag);
        f("VFXSpawn", _vfxSpawn);
        f("animator", _animator);
    }

private:
    engine::AssetRef<BoolGameFlag> _limitedItemFlag;
    engine::Ref<VFXSpawn> _vfxSpawn;
    engine::Ref<engine::Animator> _animator;
};

}  // namespace game
