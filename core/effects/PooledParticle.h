#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/ParticleSystemStopReceiver.h"

namespace game {

/// On an effect template: removes the effect's object as soon as its particle system stops,
/// before the manager's scheduled removal comes round.
class PooledParticle : public engine::Component, public engine::ParticleSystemStopReceiver {
public:
    engine::ParticleSystem* system() const { return _system.Get(); }

    void Start() override;
    void OnParticleSystemStopped() override;

private:
    engine::Ref<engine::ParticleSystem> _system;
};

}  // namespace game
