/*
 * Turns the agent's speed into what the mower does: Update takes Moving() once per frame, switches
 * the engine sound, feeds the animator, then either mows or stops the clippings. Nothing is
 * painted until Init sets _initialized, even if the mower drives. Boosts run beside Update as
 * routines that share _powerupTimer and are counted in _boosts; the cut narrows again when they
 * end or the mower is disabled.
 */
#include "minigames/mower/Mower.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace game {

ENGINE_COMPONENT(Mower);

// Init and Reset go back to the pose held here, so it has to be taken before anything moves the
// mower.
void Mower::Awake() { _initialTransform.emplace(transform()); }

void Mower::Init() {
    Reset();
    // Has to follow Reset, which clears this flag.
    _initialized = true;
}

template <class Move>
void Mower::MoveBody(Move&& move) {
    engine::NavMeshAgent* agent = _mover ? _mover->Agent() : nullptr;
    // An agent that was already off stays off; only one found on is switched back.
    const bool agentOn = agent && agent->enabled();
    // The agent would pull the body back to where it stood on the mesh.
    if (agentOn) agent->SetEnabled(false);
    move();
    if (agentOn) agent->SetEnabled(true);
}

void Mower::Reset() {
    MoveBody([this] {
        if (_initialTransform) _initialTransform->Reset();
    });
    _initialized = false;
}

void Mower::Place(const glm::vec3& position) {
    MoveBody([&] { transform()->SetPosition(position); });
}

void Mower::SetTarget(Paintable* paintable) {
    if (RaycastPainter* painter = _painter.Get()) painter->SetTarget(paintable);
}

bool Mower::Moving() const {
    engine::NavMeshAgent* agent = _mover ? _mover->Agent() : nullptr;
    return agent && glm::length(agent->velocity()) > kMovingSpeed;
}

void Mower::Update() {
    const bool moving = Moving();
    UpdateSound(moving);
    UpdateAnimator();
    if (_initialized && moving) {
        Mow();
    } else if (EffectsPlaying()) {
        SetEffectsPlaying(false);
    }
}

void Mower::UpdateSound(bool moving) {
    // Starting needs a working mower, stopping only needs it to stand still. The flag keeps Play
    // and Stop to one call per change instead of one per frame.
    if (_initialized && moving && !_isPlayingMowingSFX) {
        if (SFXDefinition* sound = _mowingSFX.Get()) sound->Play();
        _isPlayingMowingSFX = true;
    } else if (!moving && _isPlayingMowingSFX) {
        engine::Log::Info("Mower stopped");
        if (SFXDefinition* sound = _mowingSFX.Get()) sound->Stop();
        _isPlayingMowingSFX = false;
    }
}

void Mower::UpdateAnimator() {
    engine::Animator* animator = _animator.Get();
    engine::NavMeshAgent* agent = _mover ? _mover->Agent() : nullptr;
    if (!animator || !agent) return;
    // A speed of 3.5 reaches the animator as 1 on the ordinary movement and as 2 on the secondary
    // one; 0.6 passes unchanged on both.
    const float top = _mover->UsingSecondaryMovement() ? 2.0f : 1.0f;
    animator->SetFloat(kSpeedParameter, std::clamp(glm::length(agent->velocity()), 0.0f, top));
}

void Mower::Mow() {
    const bool grass = OverGrass();
    // Effects are touched only when the ground changes, while Paint below runs on any ground.
    if (grass && !EffectsPlaying()) {
        SetEffectsPlaying(true);
    } else if (!grass && EffectsPlaying()) {
        SetEffectsPlaying(false);
    }
    if (RaycastPainter* painter = _painter.Get()) painter->Paint();
}

bool Mower::OverGrass() const {
    const engine::Transform* origin = _mowerTransform.Get();
    if (!origin) return false;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin->position(), {0.0f, -1.0f, 0.0f}, hit, kGrassRayLength, engine::Physics::kAllLayers))
        return false;
    return hit.collider && hit.collider->CompareTag(kGrassTag);
}

bool Mower::EffectsPlaying() const {
    if (_grassTrimmingEffects.empty()) return false;
    // The first effect speaks for the whole list, since SetEffectsPlaying switches them together.
    const engine::ParticleSystem* first = _grassTrimmingEffects.front().Get();
    return first && first->isPlaying();
}

void Mower::SetEffectsPlaying(bool playing) {
    for (const auto& ref : _grassTrimmingEffects) {
        engine::ParticleSystem* effect = ref.Get();
        if (!effect) continue;
        if (playing) {
            effect->Play();
        } else {
            effect->Stop();
        }
    }
}

// --- power-up ---

void Mower::PowerUp() {
    PoweredUp.Raise();
    // One timer serves all boosts, so zeroing it also sets back a boost already running.
    _powerupTimer = 0.0f;
    StartRoutine(PowerUpRoutine());
}

engine::Routine Mower::PowerUpRoutine() {
    ++_boosts;
    if (engine::Animator* animator = _animator.Get()) animator->SetBool(kPowerupParameter, true);
    if (RaycastPainter* painter = _painter.Get()) painter->SetRadius(kBoostedCutRadius);
    while (_powerupTimer < _powerupMaxDuration) {
        _powerupTimer += engine::Time::deltaTime;
        co_await engine::Wait::Frame();
    }
    --_boosts;
    EndBoost();
}

void Mower::EndBoost() {
    if (engine::Animator* animator = _animator.Get()) animator->SetBool(kPowerupParameter, false);
    if (RaycastPainter* painter = _painter.Get()) painter->SetRadius(kCutRadius);
}

void Mower::OnDisable() {
    // Hiding the mower stops its boost routines mid-way; the cut must not stay wide.
    if (_boosts == 0) return;
    // Stopped routines never reach their own decrement, so the count is cleared here.
    _boosts = 0;
    EndBoost();
}

}  // namespace game
