#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/effects/ParticleSystem.h"

namespace engine {

/// Draws a particle system among the UI (a burst of coins over a counter); the canvas draws
/// its particles with the other graphics of its object. Play starts the system afresh.
class UiParticles : public Component {
public:
    ParticleSystem* particleSystem() const { return _particleSystem.Get(); }

    /// Plays the system from the start, stopping a cycle already under way.
    void Play();
    void Stop();

    void Awake() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_particleSystem", _particleSystem);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Play", &UiParticles::Play);
        m("Stop", &UiParticles::Stop);
    }

private:
    Ref<ParticleSystem> _particleSystem;
};

}  // namespace engine
