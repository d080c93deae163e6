#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/routines/Routine.h"
#include "world/interaction/InteractionBehaviour.h"

#include <string>
#include <vector>

namespace game {

/// A launcher on the action button: each press (off cooldown) puffs its smoke and fires the
/// projectile template from the launch pose at a fixed speed. It is offered for the whole
/// scene, from the frame after it starts.
class Shoot : public InteractionBehaviour {
public:
    void Action() override;
    /// The prefab key of what it fires.
    const std::string& ProjectileTemplate() const { return _projectileTemplate; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    template <class F>
    void Fields(F& f) {
        InteractionBehaviour::Fields(f);
        f("_projectileSpawn", _projectileSpawn);
        f("_projectileTemplate", _projectileTemplate);
        f("_smokeVFXs", _smokeVFXs);
        f("_currentLaunchForce", _currentLaunchForce);
    }

private:
    engine::Routine OfferNextFrame();

    engine::Ref<engine::Transform> _projectileSpawn;
    std::string _projectileTemplate;
    std::vector<engine::Ref<engine::GameObject>> _smokeVFXs;
    float _currentLaunchForce = 0.0f;
};

}  // namespace game
