#pragma once

namespace engine {

/// Implemented by a component that wants to hear when the particle system on its own object
/// stops with the Callback stop action (an effect that removes itself, for instance).
class ParticleSystemStopReceiver {
public:
    virtual ~ParticleSystemStopReceiver() = default;
    virtual void OnParticleSystemStopped() = 0;
};

}  // namespace engine
