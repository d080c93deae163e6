#pragma once

#include "core/audio/SoundSet.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class VFXSpawn;

/// On a character's foot: each time the foot comes down (its height above the character's
/// root drops below yMin) it plays the next footstep sound and kicks up the dust effect.
class Footsteps : public engine::Component {
public:
    bool footIsUp() const { return _footIsUp; }

    void Update() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("player", _player);
        f("yMin", _yMin);
        f("_dustEffect", _dustEffect);
        f("_footstepSFX", _footstepSFX);
    }

private:
    void Land();

    engine::Ref<engine::GameObject> _player;
    float _yMin = 0.1f;
    engine::Ref<VFXSpawn> _dustEffect;
    engine::AssetRef<SoundSet> _footstepSFX;
    bool _footIsUp = false;
};

}  // namespace game
