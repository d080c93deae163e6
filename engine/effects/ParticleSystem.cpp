/*
 * Simulates particles in steps: each Step ages the existing particles, emits new ones already
 * advanced to the step's end, and finishes the system once emission is over and no particle is
 * left. Two flags carry the state: _emitting covers the emission cycles, while _playing lasts
 * until Finish. Particles are stored in simulation space, so spawn points, directions and gravity
 * are converted before use.
 */
#include "engine/effects/ParticleSystem.h"

#include "engine/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleModule.h"
#include "engine/effects/ParticleSystemStopReceiver.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

ENGINE_COMPONENT(ParticleSystem);

namespace {

// A cycle shorter than this would make looping emission spin.
constexpr double kMinimumDuration = 0.05;
// Frame times are floats; without a little slack a particle could outlive its lifetime by a frame.
constexpr float kLifetimeSlack = 1e-4f;
constexpr float kGravity = 9.81f;

// Gives an evenly spread unit vector: a uniform height z and a uniform angle cover equal areas of
// the sphere. The max keeps rounding from passing a negative number to sqrt.
glm::vec3 RandomDirection() {
    float z = Random::Range(-1.0f, 1.0f);
    float angle = Random::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

}  // namespace

void ParticleSystem::SetMaxParticles(int count) {
    _maxParticles = std::max(0, count);
    // Cuts from the back of the list, where Spawn appends.
    if (particleCount() > _maxParticles) _particles.resize(static_cast<size_t>(_maxParticles));
}

void ParticleSystem::Play() {
    if (_emitting) return;
    _playing = true;
    _emitting = true;
    _time = 0.0;
    _emitAccumulator = 0.0;
    // Step emits from the later of this moment and the previous step. With a step at 2.00, Play at
    // 2.02 and the next step at 2.05, emission covers 0.03 seconds, not 0.05.
    _emittingSince = Time::time;
}

// Leaves _playing set, so even after a clear the stop is reported by the next Step, not from
// inside this call.
void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
    _emitting = false;
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Clear() { _particles.clear(); }

// Particles emitted while the system is not playing age and die as usual, but their end raises no
// stop, because Finish needs _playing.
void ParticleSystem::Emit(int count) { Spawn(count, 0.0); }

int ParticleSystem::GetParticles(std::span<Particle> buffer) const {
    size_t n = std::min(buffer.size(), _particles.size());
    std::copy_n(_particles.begin(), n, buffer.begin());
    return static_cast<int>(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles) {
    size_t n = std::min(particles.size(), static_cast<size_t>(_maxParticles));
    _particles.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
}

void ParticleSystem::OnEnable() {
    // Without this reset the first step would age particles by all the time the system spent
    // disabled.
    _steppedTo = Time::time;
    if (ParticleModule* module = ParticleModule::Current()) module->Register(*this);
    if (_playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    if (ParticleModule* module = ParticleModule::Current()) module->Unregister(*this);
    _particles.clear();
    _playing = false;
    _emitting = false;
}

void ParticleSystem::Step(double now) {
    const double previous = _steppedTo;
    _steppedTo = now;
    // Ageing must come before emission: Spawn already advances new particles to the step's end,
    // and the other order would age them twice.
    AgeParticles(static_cast<float>(std::max(now - previous, 0.0)));
    if (_emitting) EmitOverTime(now - std::max(previous, _emittingSince));
    if (_playing && !_emitting && _particles.empty()) Finish();
}

void ParticleSystem::AgeParticles(float dt) {
    const glm::vec3 gravity = Gravity();
    for (Particle& p : _particles) {
        p.remainingLifetime -= dt;
        // Velocity changes before position, so the move uses the new velocity; Spawn uses the
        // exact formula for its partial step instead.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.remainingLifetime <= kLifetimeSlack; });
}

void ParticleSystem::EmitOverTime(double dt) {
    const double duration = std::max(static_cast<double>(_duration), kMinimumDuration);
    double left = dt;  // the part of the step still to emit over; it ends at the step's end
    while (left > 0.0 && _emitting) {
        const double from = _time;
        const double span = std::clamp(duration - from, 0.0, left);
        const double to = from + span;
        const double ageAtTo = left - span;
        for (const ParticleBurst& burst : _bursts) {
            for (int cycle = 0; cycle < std::max(burst.cycleCount, 1); ++cycle) {
                const double at = burst.time + cycle * static_cast<double>(std::max(burst.repeatInterval, 0.0f));
                // The range is half open, so a burst on the boundary between two steps fires once,
                // in the later one. A burst placed exactly at the cycle's end does not fire, since
                // _time wraps or emission ends there.
                if (at >= from && at < to) Spawn(burst.count, ageAtTo + (to - at));
            }
        }
        if (_rateOverTime > 0.0f) {
            _emitAccumulator += _rateOverTime * span;
            while (_emitAccumulator >= 1.0) {
                _emitAccumulator -= 1.0;
                // What remains in the accumulator, divided by the rate, is how long ago this
                // particle was due. At rate 10, a carried 0.5 plus a span of 0.25 gives 3.0, so
                // three particles spawn with ages 0.2, 0.1 and 0.
                Spawn(1, ageAtTo + _emitAccumulator / _rateOverTime);
            }
        }
        _time = to;
        left -= span;
        if (_time < duration) continue;
        if (_looping) {
            _time = 0.0;
        } else {
            _time = duration;
            _emitting = false;
        }
    }
}

void ParticleSystem::Spawn(int count, double age) {
    const float a = static_cast<float>(age);
    if (a >= _startLifetime - kLifetimeSlack) return;  // born and already gone within the step
    const glm::vec3 gravity = Gravity();
    // Particles over the limit are dropped, not queued for later; a count of zero or less spawns
    // nothing.
    for (int i = 0; i < count && particleCount() < _maxParticles; ++i) {
        glm::vec3 direction = RandomDirection();
        glm::vec3 offset{0.0f};
        // The cube root spreads points evenly through the sphere's volume; a uniform radius would
        // crowd them at the centre.
        if (_shapeRadius > 0.0f) offset = RandomDirection() * (_shapeRadius * std::cbrt(Random::Value()));
        Particle p;
        p.velocity = ToSimulationDirection(direction) * _startSpeed;
        // Uses the launch velocity, so gravity may be added to the velocity only afterwards.
        // Without gravity, a particle aged 0.2 at speed 5 starts 1 unit along its direction.
        p.position = ToSimulationPoint(offset) + p.velocity * a + 0.5f * gravity * a * a;
        p.velocity += gravity * a;
        p.startLifetime = _startLifetime;
        p.remainingLifetime = _startLifetime - a;
        _particles.push_back(p);
    }
}

void ParticleSystem::Finish() {
    // Cleared before the event so that a handler can call Play again; the stop action below still
    // runs after that.
    _playing = false;
    Stopped.Raise(*this);
    switch (_stopAction) {
        case ParticleSystemStopAction::None: break;
        case ParticleSystemStopAction::Disable: gameObject()->SetActive(false); break;
        case ParticleSystemStopAction::Destroy: Object::Destroy(gameObject()); break;
        case ParticleSystemStopAction::Callback: CallStopReceivers(); break;
    }
}

void ParticleSystem::CallStopReceivers() {
    // A receiver may add or destroy components; call the ones there were, while they last.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : gameObject()->Components()) {
        if (dynamic_cast<ParticleSystemStopReceiver*>(c.get())) receivers.emplace_back(c.get());
    }
    for (const auto& ref : receivers) {
        Component* c = ref.Get();
        if (c && c->isActiveAndEnabled() && !c->IsDestroyPending()) {
            dynamic_cast<ParticleSystemStopReceiver*>(c)->OnParticleSystemStopped();
        }
    }
}

// Turns the world's downward pull into simulation space, so particles of a tilted Local system
// still fall towards world down. A modifier of 2 gives 19.62 downwards. A Custom space with no
// transform falls back to the world's.
glm::vec3 ParticleSystem::Gravity() const {
    if (_gravityModifier == 0.0f) return glm::vec3(0.0f);
    const glm::vec3 world{0.0f, -kGravity * _gravityModifier, 0.0f};
    switch (_simulationSpace) {
        case ParticleSystemSimulationSpace::Local: return transform()->InverseTransformDirection(world);
        case ParticleSystemSimulationSpace::World: return world;
        case ParticleSystemSimulationSpace::Custom: {
            Transform* space = _customSimulationSpace.Get();
            return space ? space->InverseTransformDirection(world) : world;
        }
    }
    return world;
}

// Local points need no conversion. Otherwise the point goes through world space and on into the
// custom transform, if there is one.
glm::vec3 ParticleSystem::ToSimulationPoint(const glm::vec3& local) const {
    if (_simulationSpace == ParticleSystemSimulationSpace::Local) return local;
    glm::vec3 world = transform()->TransformPoint(local);
    Transform* space = _customSimulationSpace.Get();
    if (_simulationSpace == ParticleSystemSimulationSpace::Custom && space) return space->InverseTransformPoint(world);
    return world;
}

// Must choose the same space as ToSimulationPoint and Gravity, because Spawn adds their results
// together.
glm::vec3 ParticleSystem::ToSimulationDirection(const glm::vec3& local) const {
    if (_simulationSpace == ParticleSystemSimulationSpace::Local) return local;
    glm::vec3 world = transform()->TransformDirection(local);
    Transform* space = _customSimulationSpace.Get();
    if (_simulationSpace == ParticleSystemSimulationSpace::Custom && space) return space->InverseTransformDirection(world);
    return world;
}

}  // namespace engine
