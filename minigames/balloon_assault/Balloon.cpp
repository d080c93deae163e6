/*
 * Carries a balloon to its slot, lets it trail after that slot, and ends it with a pop.
 * UpdatePosition starts the FlyToSlot routine; while that runs, _updatingDefaultPosition keeps
 * Update out, and afterwards Update does the following. Both work through DampTowardTarget,
 * FaceAnchor and DrawString, so they share Velocity and the two transforms. The timing meter's
 * start and finish events switch _pause, which halts both. Pop is final: it stops the flight and
 * sets _popped, after which Update does nothing.
 */
#include "minigames/balloon_assault/Balloon.h"

#include "engine/Time.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "engine/tween/Tweening.h"
#include "engine/util/VectorMath.h"
#include "flow/minigame/DrawIndex.h"
#include "flow/minigame/TimingMeterController.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {

ENGINE_COMPONENT(Balloon);

void Balloon::Awake() {
    _mesh = gameObject()->GetComponent<engine::MeshFilter>();
    _vfxSpawn = gameObject()->GetComponent<VFXSpawn>();
    _noiseEffect = gameObject()->GetComponent<NoiseEffect>();
    PickLook();
}

void Balloon::PickLook() {
    engine::MeshFilter* filter = _mesh.Get();
    if (!filter || _meshes.empty()) return;
    filter->SetMesh(_meshes[DrawIndexSkippingLast(static_cast<int>(_meshes.size()))].Get());
}

void Balloon::OnEnable() {
    // Heard until the balloon goes, also while it is off.
    if (_meterActive.IsActive()) return;
    _meterActive = TimingMeterController::MeterActive.Subscribe(this, [this] { Pause(); });
    _meterFinish = TimingMeterController::MeterFinish.Subscribe(this, [this] { Unpause(); });
}

void Balloon::OnDestroy() {
    _meterActive.Reset();
    _meterFinish.Reset();
}

IHoldPlaceable* Balloon::Holder() const { return dynamic_cast<IHoldPlaceable*>(_holder.Get()); }

// The cast turns the interface into the component that _holder can refer to, and Holder() casts
// back. A null holder, or one that is not a component, leaves the balloon without a holder.
void Balloon::SetHolder(IHoldPlaceable* holder) { _holder = dynamic_cast<engine::Component*>(holder); }

// --- flight ---

void Balloon::UpdatePosition(engine::Transform* target, engine::Transform* anchor) {
    _target = target;
    _anchor = anchor;
    // A flight still under way is stopped first, or two routines would damp the same transform and
    // Velocity in one frame.
    if (_flight.IsRunning()) StopRoutine(_flight);
    _flight = StartRoutine(FlyToSlot());
}

engine::Routine Balloon::FlyToSlot() {
    _updatingDefaultPosition = true;
    while (true) {
        engine::Transform* target = _target.Get();
        // The slot is looked up anew each frame because it can move or vanish during the flight; a
        // vanished slot ends the flight just as arrival within 0.25 does.
        if (!target || glm::distance(transform()->position(), target->position()) <= kArrivalDistance) break;
        if (!_pause) {
            DrawString();
            DampTowardTarget();
            FaceAnchor();
        }
        // The wait stands outside the pause check, so a paused flight still yields each frame
        // instead of looping without end.
        co_await engine::Wait::Frame();
    }
    _updatingDefaultPosition = false;
}

void Balloon::Update() {
    if (_pause || _updatingDefaultPosition || _popped) return;
    engine::Transform* anchor = _anchor.Get();
    engine::Transform* target = _target.Get();
    if (!anchor) {
        // Let go of: it hangs where it is and its string drops to the ground.
        engine::LineRenderer* line = _line.Get();
        if (!line || line->positionCount() < 2) return;
        const glm::vec3 position = transform()->position();
        const glm::vec3 ground(position.x, 0.0f, position.z);
        // The share of the way the string's end falls this frame: at Speed 60 a frame of 1/120 s
        // gives 0.5, and one of 1/60 s or longer gives 1, straight to the ground.
        const float t = std::clamp(Speed * static_cast<float>(engine::Time::deltaTime), 0.0f, 1.0f);
        line->SetPosition(0, position);
        line->SetPosition(1, glm::mix(line->GetPosition(1), ground, t));
        return;
    }
    DrawString();
    if (target) {
        DampTowardTarget();
        // However it lags, the string never stretches beyond its length.
        const glm::vec3 offset = transform()->position() - target->position();
        // The string's length is the distance from slot to anchor. With the anchor 2 below the
        // slot, a balloon lagging 3 behind is pulled in to 2 from the slot.
        const float length = glm::length(target->position() - anchor->position());
        transform()->SetPosition(target->position() + engine::ClampMagnitude(offset, length));
    }
    FaceAnchor();
}

void Balloon::DampTowardTarget() {
    engine::Transform* target = _target.Get();
    if (!target) return;
    const float dt = static_cast<float>(engine::Time::deltaTime);
    // At Speed 60 a frame of 1/60 s samples the curve at 1. Without a curve the damping time is
    // the frame time itself.
    const float smoothTime = Ease.empty() ? dt : Ease.Evaluate(Speed * dt);
    transform()->SetPosition(engine::SmoothDamp(transform()->position(), target->position(), Velocity, smoothTime, dt));
}

void Balloon::FaceAnchor() {
    engine::Transform* anchor = _anchor.Get();
    if (!anchor) return;
    const glm::vec3 toAnchor = engine::SafeNormalize(anchor->position() - transform()->position());
    // Near the vertical, within about 0.8 degrees, the direction is almost parallel to the up
    // vector and the look rotation below would have no defined heading.
    if (glm::length(toAnchor) == 0.0f || std::abs(toAnchor.y) > 0.9999f) {
        // Straight below: any heading will do, the balloon just stands up.
        transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        return;
    }
    const glm::quat look = glm::quatLookAtLH(toAnchor, glm::vec3(0.0f, 1.0f, 0.0f));
    // The look rotation points local forward at the anchor. The tilt of -90 degrees about X,
    // applied first, takes local up to backward, so the balloon's top ends up pointing away from
    // the anchor.
    transform()->SetRotation(look * glm::angleAxis(glm::radians(kTiltDegrees), glm::vec3(1.0f, 0.0f, 0.0f)));
}

void Balloon::DrawString() {
    engine::LineRenderer* line = _line.Get();
    engine::Transform* anchor = _anchor.Get();
    if (!line || !anchor) return;
    if (line->positionCount() < 2) line->SetPositionCount(2);
    line->SetPosition(0, transform()->position());
    line->SetPosition(1, anchor->position());
}

// --- pops ---

void Balloon::Pop() {
    if (_popped) return;
    _popped = true;
    // A stopped routine never reaches its own last line, so the flying mark is cleared by hand
    // here.
    if (_flight.IsRunning()) StopRoutine(_flight);
    _updatingDefaultPosition = false;
    // Gone for the darts too: a burst balloon must not be struck again.
    for (engine::Collider* collider : gameObject()->GetComponents<engine::Collider>()) collider->SetEnabled(false);
    _holder.Reset();
    // A tween left running on the transform could write over the zero scale set next.
    engine::Tweening::Kill(transform());
    transform()->SetLocalScale(glm::vec3(0.0f));
    if (engine::LineRenderer* line = _line.Get()) line->SetEnabled(false);
    if (VFXSpawn* effect = _vfxSpawn.Get()) effect->SpawnVFX();
    if (SFXDefinition* sound = _popSFX.Get()) sound->Play();
    engine::Object::Destroy(gameObject(), kDestroyDelay);
    if (NoiseEffect* noise = _noiseEffect.Get()) noise->Trigger(kPopNoise);
}

void Balloon::Hit() {
    // The balloon does not pop itself: the holder decides which one goes. Without a holder, as
    // after a pop, a hit does nothing.
    if (IHoldPlaceable* holder = Holder()) holder->Remove();
}

}  // namespace game
