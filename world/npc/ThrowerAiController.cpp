/*
 * Lets an NPC throw again and again by running its own machine of idle, throwing and cooldown
 * states. Awake must run before OnEnable, because it finds the ability whose throw event OnEnable
 * subscribes to; Init then builds the machine and each Tick advances it. The throwing state aims
 * and releases, and the ability's own cooldown decides when the next throw may start. Each object
 * the ability reports as thrown is watched for contact, which hides the aim marker and is passed
 * on through OnContact.
 */
#include "world/npc/ThrowerAiController.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/core/Find.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/serialization/Register.h"
#include "engine/util/Random.h"
#include "world/throwing/ThrownObject.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(ThrowerAiController);

void ThrowerAiController::Awake() {
    _character = gameObject()->GetComponentInParent<game::Character>();
    _player = engine::FindObjectOfType<game::Player>();
    _animator = gameObject()->GetComponent<engine::Animator>();
    _throwAbility = gameObject()->GetComponentInChildren<game::Throw>();
    if (engine::GameObject* marker = _aimTarget.Get()) {
        marker->SetActive(false);
        // Detached so that the marker does not move along with the thrower; ThrowingState::Tick
        // places it in world space.
        marker->transform()->SetParent(nullptr, true);
    }
    if (!_target && _player) _target = _player->transform();
}

void ThrowerAiController::OnEnable() {
    if (game::Throw* ability = _throwAbility.Get())
        _thrownSubscription = ability->ObjectThrown.Subscribe(this, [this](ThrownObject* t) { HandleThrown(t); });
}

void ThrowerAiController::OnDisable() {
    _thrownSubscription.Reset();
    // Contacts of objects still in flight are given up too; enabling again subscribes only to the
    // throw event.
    _contactSubscriptions.clear();
}

void ThrowerAiController::HandleThrown(ThrownObject* thrown) {
    // Raised even when the ability reports no object; only the contact tracking needs one.
    Thrown.Raise();
    if (!thrown) return;
    // Ended subscriptions are removed on each throw, so the list does not grow with every object
    // ever thrown.
    std::erase_if(_contactSubscriptions, [](const engine::Subscription& s) { return !s.IsActive(); });
    _contactSubscriptions.push_back(
        thrown->Contact.Subscribe(this, [this](ThrownObject* object, const engine::Collision& collision) {
            ShowAimTarget(false);
            OnContact.Raise(object, collision);
        }));
}

void ThrowerAiController::Init(engine::Animator* animator) {
    // Null keeps the animator that Awake found.
    if (animator) _animator = animator;
    Init();
}

void ThrowerAiController::Init() {
    // Must precede the construction of ThrowingState, which copies the area mask and the ability.
    // A later change to either reaches the state only through another Init.
    ResolveAreaMask();
    ShowAimTarget(false);
    using qvtools::statemachine::StateMachine;
    _stateMachine = std::make_unique<StateMachine>();
    _idle = std::make_unique<IdleState>(_character.Get(), _target.Get());
    _throwing = std::make_unique<ThrowingState>(*this);
    _cooldown = std::make_unique<CooldownState>(*this);
    // The stun test matters here: without it, a stunned player in range would send the machine
    // back and forth between this transition and the any-transition to idle below.
    _stateMachine->AddTransition(_idle.get(), _throwing.get(), [this] { return InRange() && !PlayerStunned(); });
    _stateMachine->AddTransition(_throwing.get(), _cooldown.get(), [this] { return _throwing->Threw; });
    // Tested before the range: a cooldown that ends out of range still starts another throw.
    _stateMachine->AddTransition(_cooldown.get(), _throwing.get(), [this] { return !OnCooldown(); });
    _stateMachine->AddTransition(_cooldown.get(), _idle.get(), [this] { return !InRange(); });
    // A stun also breaks off an aim in progress. Nothing is released, and the throwing state's
    // OnExit hides the marker.
    _stateMachine->AddAnyTransition(_idle.get(), [this] { return PlayerStunned(); });
    _stateMachine->SetState(_idle.get());
}

void ThrowerAiController::ResolveAreaMask() {
    // With no name given, the serialized mask stays in force.
    if (_navMeshAreaName.empty()) return;
    const int area = engine::NavMesh::GetAreaFromName(_navMeshAreaName);
    // The mask has 32 bits, so only areas 0 to 31 fit: area 3 becomes 1 << 3 = 8.
    if (area < 0 || area > 31) {
        engine::Log::Error("Thrower '{}': there is no navigation area named '{}'; its aim snaps to every area",
                           gameObject()->Path(), _navMeshAreaName);
        _navMeshAreaMask = engine::NavMesh::kAllAreas;
        return;
    }
    // The mesh queries take a mask of areas, one bit each.
    _navMeshAreaMask = 1 << area;
}

void ThrowerAiController::Tick() {
    if (_stateMachine && _stateMachine->CurrentState()) _stateMachine->Tick();
}

qvtools::statemachine::IState* ThrowerAiController::CurrentState() const {
    return _stateMachine ? _stateMachine->CurrentState() : nullptr;
}

float ThrowerAiController::CooldownDuration() const {
    return _throwAbility ? _throwAbility->Cooldown() : 0.0f;
}

// Without an ability the range is 0, so a target anywhere but at the thrower's exact position is
// out of range.
float ThrowerAiController::Range() const { return _throwAbility ? _throwAbility->Range() : 0.0f; }

bool ThrowerAiController::OnCooldown() const { return _throwAbility && _throwAbility->OnCooldown(); }

engine::Transform* ThrowerAiController::ThrowerTransform() const {
    // The character may sit on a parent object, so distances and aim are measured from there when
    // one was found.
    return _character ? _character->transform() : transform();
}

bool ThrowerAiController::InRange() const {
    engine::Transform* target = _target.Get();
    if (!target) return false;
    // This is the full distance, height included, and the limit itself still counts as in range.
    return glm::distance(target->position(), ThrowerTransform()->position()) <= Range();
}

// Looks at the player even when the target is something else.
bool ThrowerAiController::PlayerStunned() const {
    game::Movement* movement = _player ? _player->GetMovement() : nullptr;
    return movement && movement->Stunned();
}

void ThrowerAiController::ShowAimTarget(bool shown) {
    if (engine::GameObject* marker = _aimTarget.Get()) marker->SetActive(shown);
}

// --- Throwing -------------------------------------------------------------------------------

ThrowerAiController::ThrowingState::ThrowingState(ThrowerAiController& owner)
    : _owner(owner), _throwAbility(owner._throwAbility), _navMeshAreaMask(owner._navMeshAreaMask) {}

// The time and offset are drawn once per throw. The aim point therefore keeps the same offset
// during the aim while still following a moving target.
void ThrowerAiController::ThrowingState::OnEnter() {
    _owner.ShowAimTarget(true);
    Threw = false;
    _power = 1.0f;
    _aimTime = engine::Random::Range(_owner._aimDuration.x, _owner._aimDuration.y);
    const float side = engine::Random::Range(_owner._aimSideOffset.x, _owner._aimSideOffset.y);
    const float forward = engine::Random::Range(_owner._aimForwardOffset.x, _owner._aimForwardOffset.y);
    _forwardOffset = {side, 0.0f, forward};
}

// Without a target this starts from the thrower's own position, with no offset.
glm::vec3 ThrowerAiController::ThrowingState::AimPoint() const {
    const glm::vec3 p = _owner.ThrowerTransform()->position();
    engine::Transform* target = _owner._target.Get();
    glm::vec3 a = target ? target->position() : p;
    // An offset of side 1 and forward 2 adds 1 on X and 2 on Z in World space; in Target space it
    // goes along the target's own right and forward, so it turns with the target.
    if (target && _owner._throwTargetSpace == TargetSpace::World) {
        a += glm::vec3(_forwardOffset.x, 0.0f, _forwardOffset.z);
    } else if (target) {
        a += _forwardOffset.x * target->right() + _forwardOffset.z * target->forward();
    }
    engine::NavMeshHit hit;
    // The search starts at the thrower's height, so the target's own height, as in a jump, has no
    // effect. A hit supplies the mesh's height; a miss keeps the point and uses the thrower's
    // height.
    if (engine::NavMesh::SamplePosition({a.x, p.y, a.z}, hit, kNavMeshSnapDistance, _navMeshAreaMask)) {
        a = hit.position;
    } else {
        a.y = p.y;
    }
    return a;
}

void ThrowerAiController::ThrowingState::Tick() {
    const glm::vec3 p = _owner.ThrowerTransform()->position();
    const glm::vec3 a = AimPoint();
    if (engine::GameObject* marker = _owner._aimTarget.Get())
        marker->transform()->SetPosition(a + glm::vec3(0.0f, kMarkerLift, 0.0f));
    // Power grows with distance up to 1: at 12 it is 12 / 24 = 0.5, at 1 the result 0.04 is raised
    // to 0.1, and at 30 it is capped at 1.
    _power = std::clamp(glm::distance(p, a) / _defaultPower, kMinPower, 1.0f);
    // The middle part is the thrower's own height, as the throws were tuned with.
    const glm::vec3 toward(a.x - p.x, p.y, a.z - p.z);
    // Aim receives the negated direction, with the power as its length.
    game::Throw* ability = _throwAbility.Get();
    // A zero vector has no direction: the aim stays as it was.
    if (ability && glm::length(toward) > 0.0f) ability->Aim(-_power * glm::normalize(toward));
    // Aiming comes before this test, so the release uses the current frame's aim. With 0.03 s left
    // and frames of 0.016 s, two ticks count down and the third releases.
    if (_aimTime > 0.0f) {
        _aimTime -= engine::Time::deltaTime;
        return;
    }
    if (ability) ability->Release();
    // Set even without an ability, so the machine can leave this state.
    Threw = true;
}

void ThrowerAiController::ThrowingState::OnExit() { _owner.ShowAimTarget(false); }

// --- Cooldown -------------------------------------------------------------------------------

void ThrowerAiController::CooldownState::Tick() {
    // Stops counting once the duration is reached; OnExit sets it back to zero for the next throw.
    if (_timer < _owner.CooldownDuration()) _timer += engine::Time::deltaTime;
}

bool ThrowerAiController::CooldownState::OffCooldown() const { return _timer >= _owner.CooldownDuration(); }

}  // namespace game
