#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Event.h"
#include "engine/serialization/EnumNames.h"

#include <glm/glm.hpp>

#include <span>
#include <vector>

namespace engine {

/// The space particle positions and velocities are kept in: the system's own (they move with
/// it), the world's (they stay where they were emitted), or another transform's.
enum class ParticleSystemSimulationSpace { Local, World, Custom };

/// What happens when a playing system stops (emission over and the last particle gone).
enum class ParticleSystemStopAction { None, Disable, Destroy, Callback };

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

/// One live particle, in the system's simulation space.
struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float remainingLifetime = 0.0f;
    float startLifetime = 0.0f;
};

/// A number of particles emitted at once, at a time into each cycle, repeated `cycleCount`
/// times `repeatInterval` seconds apart (repeats that fall past the cycle's end are dropped).
struct ParticleBurst {
    float time = 0.0f;
    int count = 1;
    int cycleCount = 1;
    float repeatInterval = 0.01f;

    template <class F>
    void Fields(F& f) {
        f("time", time);
        f("count", count);
        f("cycleCount", cycleCount);
        f("repeatInterval", repeatInterval);
    }
};

/// Particles simulated on the CPU on game time, so effects have a real lifetime that the game
/// can wait on. Each cycle lasts `duration`; a non-looping system emits for one cycle. Particles
/// start at the system's place (within `shapeRadius`), fly in a random direction at
/// `startSpeed` and die after `startLifetime`; emission and bursts are placed at their exact
/// moments inside a frame, so a burst dies exactly `startLifetime` after its moment. The
/// frame that starts the system does not count towards it. Systems step after routines and
/// before LateUpdate. Directions come from engine::Random, so a seeded run repeats itself.
///
/// Stop() ends emission; the system is still playing until its last particle dies, and on
/// that step it stops: the Stopped event is raised (whatever the stop action), then the stop
/// action runs: Disable deactivates the object, Destroy destroys it at the end of the frame,
/// Callback calls OnParticleSystemStopped on the object's enabled components that implement
/// ParticleSystemStopReceiver. Deactivating the object clears the particles without a stop.
class ParticleSystem : public Component {
public:
    float duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    bool looping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { _playOnAwake = playOnAwake; }
    float startLifetime() const { return _startLifetime; }
    void SetStartLifetime(float seconds) { _startLifetime = seconds; }
    float startSpeed() const { return _startSpeed; }
    void SetStartSpeed(float speed) { _startSpeed = speed; }
    /// Multiplies the world's gravity (9.81 down); 0 by default.
    float gravityModifier() const { return _gravityModifier; }
    void SetGravityModifier(float modifier) { _gravityModifier = modifier; }
    int maxParticles() const { return _maxParticles; }
    void SetMaxParticles(int count);
    ParticleSystemSimulationSpace simulationSpace() const { return _simulationSpace; }
    void SetSimulationSpace(ParticleSystemSimulationSpace space) { _simulationSpace = space; }
    /// The transform of the Custom space (the world's when unset).
    Transform* customSimulationSpace() const { return _customSimulationSpace.Get(); }
    void SetCustomSimulationSpace(Transform* space) { _customSimulationSpace = space; }
    ParticleSystemStopAction stopAction() const { return _stopAction; }
    void SetStopAction(ParticleSystemStopAction action) { _stopAction = action; }
    /// Particles a second while emitting.
    float rateOverTime() const { return _rateOverTime; }
    void SetRateOverTime(float rate) { _rateOverTime = rate; }
    const std::vector<ParticleBurst>& bursts() const { return _bursts; }
    /// The burst at an index, for a caller that sizes it before playing; none past the end.
    ParticleBurst* GetBurst(size_t index) { return index < _bursts.size() ? &_bursts[index] : nullptr; }
    void SetBursts(std::vector<ParticleBurst> bursts) { _bursts = std::move(bursts); }
    float shapeRadius() const { return _shapeRadius; }
    void SetShapeRadius(float radius) { _shapeRadius = radius; }

    /// Starts a cycle from time 0; nothing when it is already emitting.
    void Play();
    void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    /// Removes every particle now; emission goes on.
    void Clear();
    /// Emits particles at once, playing or not.
    void Emit(int count);

    bool isPlaying() const { return _playing; }
    bool isEmitting() const { return _emitting; }
    /// Emitting, or particles still alive.
    bool IsAlive() const { return _emitting || !_particles.empty(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    /// Seconds into the current cycle.
    float time() const { return static_cast<float>(_time); }

    /// Copies up to buffer.size() live particles into the buffer; returns how many.
    int GetParticles(std::span<Particle> buffer) const;
    /// Replaces the live particles (up to maxParticles); one with no lifetime left dies on the
    /// next step.
    void SetParticles(std::span<const Particle> particles);

    /// Raised once each time a playing system stops.
    Event<ParticleSystem&> Stopped;

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_duration", _duration);
        f("_looping", _looping);
        f("_playOnAwake", _playOnAwake);
        f("_startLifetime", _startLifetime);
        f("_startSpeed", _startSpeed);
        f("_gravityModifier", _gravityModifier);
        f("_maxParticles", _maxParticles);
        f("_simulationSpace", _simulationSpace);
        f("_customSimulationSpace", _customSimulationSpace);
        f("_stopAction", _stopAction);
        f("_rateOverTime", _rateOverTime);
        f("_bursts", _bursts);
        f("_shapeRadius", _shapeRadius);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("Play", &ParticleSystem::Play);
        m("StopEmitting", &ParticleSystem::StopEmitting);
        m("Clear", &ParticleSystem::Clear);
    }

private:
    friend class ParticleModule;

    /// Brings the system up to the game clock.
    void Step(double now);
    void AgeParticles(float dt);
    void EmitOverTime(double dt);
    /// Emits particles born `age` seconds before now.
    void Spawn(int count, double age);
    void Finish();
    void CallStopReceivers();
    void StopEmitting() { Stop(); }
    /// Gravity in the simulation space.
    glm::vec3 Gravity() const;
    /// From the system's local space into the simulation space.
    glm::vec3 ToSimulationPoint(const glm::vec3& local) const;
    glm::vec3 ToSimulationDirection(const glm::vec3& local) const;

    float _duration = 5.0f;
    bool _looping = true;
    bool _playOnAwake = true;
    float _startLifetime = 5.0f;
    float _startSpeed = 5.0f;
    float _gravityModifier = 0.0f;
    int _maxParticles = 1000;
    ParticleSystemSimulationSpace _simulationSpace = ParticleSystemSimulationSpace::Local;
    Ref<Transform> _customSimulationSpace;
    ParticleSystemStopAction _stopAction = ParticleSystemStopAction::None;
    float _rateOverTime = 10.0f;
    std::vector<ParticleBurst> _bursts;
    float _shapeRadius = 0.0f;

    std::vector<Particle> _particles;
    bool _playing = false;
    bool _emitting = false;
    double _time = 0.0;
    double _emitAccumulator = 0.0;
    double _steppedTo = 0.0;
    double _emittingSince = 0.0;
};

}  // namespace engine

template <>
inline constexpr auto engine::kEnumNames<engine::ParticleSystemSimulationSpace> =
    std::array<std::string_view, 3>{"Local", "World", "Custom"};
template <>
inline constexpr auto engine::kEnumNames<engine::ParticleSystemStopAction> =
    std::array<std::string_view, 4>{"None", "Disable", "Destroy", "Callback"};
