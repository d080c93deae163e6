/*
 * Runs a shot at the ball as a chain of steps. A golfer arrives through the trigger or SetGolfer,
 * Action freezes the ball and starts WalkUp, and WalkUp ends by anchoring the golfer, after which
 * Update turns the golfer's direction into _power. The golfer's release calls Swing, whose routine
 * strikes, hands the golfer back and waits for the ball to rest. _golfer is the one who may use
 * the ball, _addressing the one taken up to it, and _anchored lists those parented to it; ending a
 * shot means clearing all three.
 */
#include "flow/kits/golf/GolfBall.h"

#include "core/game/PlayerTag.h"
#include "engine/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/serialization/Register.h"
#include "flow/hud/PlayerControlsView.h"
#include "flow/kits/golf/GolfGreen.h"
#include "flow/kits/golf/GolfHole.h"
#include "flow/kits/golf/Golfer.h"
#include "world/character/Player.h"
#include "world/throwing/AimAbility.h"

#include <algorithm>

namespace game {

ENGINE_COMPONENT(GolfBall);

namespace {

constexpr glm::vec3 kLineLift{0.0f, 0.1f, 0.0f};
constexpr double kBeforeStrike = 0.3;
constexpr double kAfterStrike = 0.1;

bool IsPlayer(const AimAbility& golfer) { return golfer.gameObject()->GetComponent<Player>() != nullptr; }

PlayerControlsView* Controls() { return PlayerControlsView::Instance.Get(); }

// Turns only about the vertical, because the target is first brought to the same height: from (0,
// 1, 0) a target at (3, 5, 4) becomes (3, 1, 4). A target straight above or below leaves no
// direction to face, so the turn is skipped.
void LookAtOnTheLevel(engine::Transform& who, const glm::vec3& target) {
    glm::vec3 at = who.position();
    glm::vec3 flat{target.x, at.y, target.z};
    if (glm::distance(flat, at) > 1e-5f) who.LookAt(flat);
}

void SetActionHold(AimAbility& golfer, bool hold) {
    if (engine::Animator* animator = golfer.GetAnimator()) animator->SetBool("Action Hold", hold);
}

}  // namespace

game::Golfer* GolfBall::Owner() const { return _owner.Get(); }
void GolfBall::SetOwner(game::Golfer* owner) { _owner = owner; }
AimAbility* GolfBall::Golfer() const { return _golfer.Get(); }
AimAbility* GolfBall::LastPersonHit() const { return _lastPersonHit.Get(); }

// Sets both handles at once, whereas the trigger sets only _golfer and leaves _lastPersonHit to
// Action.
void GolfBall::SetGolfer(AimAbility* golfer) {
    _golfer = golfer;
    _lastPersonHit = golfer;
}

void GolfBall::Awake() {
    InteractionBehaviour::Awake();
    _rigidbody = gameObject()->GetComponent<engine::Rigidbody>();
}

void GolfBall::Update() {
    if (transform()->position().y < kFallHeight) ComeBackOntoTheCourse();
    AimAbility* golfer = _golfer.Get();
    if (_aiming && golfer) {
        // The direction scales the limit for where the ball lies: a direction of length 0.5 with a
        // limit of 10 gives a power of length 5.
        _power = golfer->Direction() * (OnGreen() ? _maxPuttPower : _maxDrivePower);
        // An NPC's line is left as it is.
        if (IsPlayer(*golfer)) ShowAimLine();
    } else if (engine::LineRenderer* line = _lineRender.Get()) {
        line->SetEnabled(false);
    }
}

void GolfBall::ShowAimLine() {
    engine::LineRenderer* line = _lineRender.Get();
    if (!line) return;
    const glm::vec3 at = transform()->position();
    line->SetEnabled(true);
    line->SetPositionCount(2);
    line->SetPosition(0, at + 0.2f * transform()->forward() + kLineLift);
    // The line reaches as far from the ball as _power is long, so a power of length 5 ends 5 units
    // away.
    line->SetPosition(1, at + _power + kLineLift);
}

// --- the player walking up ---

void GolfBall::OnTriggerEnter(engine::Collider& other) {
    // A ball that is disabled or already has a golfer ignores newcomers, so the first to arrive
    // keeps it.
    if (!other.CompareTag(kPlayerTag) || !_active || _golfer) return;
    AimAbility* aim = other.gameObject()->GetComponentInParent<AimAbility>();
    if (!aim) return;
    _golfer = aim;
    AddInteraction();
}

void GolfBall::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag(kPlayerTag)) return;
    AimAbility* aim = other.gameObject()->GetComponentInParent<AimAbility>();
    // A golfer already taken up to the ball keeps it even if the stance is at the volume's edge.
    if (aim && _golfer == aim && !_addressing) _golfer = nullptr;
    RemoveInteraction();
}

// --- addressing the ball ---

void GolfBall::Action() {
    AimAbility* golfer = _golfer.Get();
    if (!golfer) return;
    if (Movement* movement = golfer->GetMovement()) movement->BindConfig(OnGreen() ? PuttingConfig() : DrivingConfig());
    if (engine::LineRenderer* line = _lineRender.Get()) {
        const glm::vec3 at = transform()->position() + kLineLift;
        // Both points start on the ball, so the line has no length until ShowAimLine sets its
        // ends.
        line->SetPositions({at, at});
    }
    // Subscribed before the walk starts, so a release on the way reaches Swing too, which then
    // cuts the walk short.
    _releaseSubscription = golfer->OnRelease.Subscribe(this, [this] { Swing(); });
    if (engine::Rigidbody* body = _rigidbody.Get()) {
        // Holds the ball still while it is aimed; SwingRoutine must lift this before the impulse
        // can move it.
        body->SetIsKinematic(true);
        body->SetVelocity(glm::vec3(0.0f));
    }
    // The golfer has to turn first, since off the green FaceTheShot derives the ball's heading
    // from the golfer's forward.
    LookAtOnTheLevel(*golfer->transform(), transform()->position());
    FaceTheShot(*golfer);
    _lastPersonHit = golfer;
    // Must be set before the walk, because OnTriggerExit drops a golfer who leaves the volume
    // without it.
    _addressing = golfer;
    StopRoutine(_walkUpRoutine);
    _walkUpRoutine = StartRoutine(WalkUp(golfer));
}

void GolfBall::FaceTheShot(AimAbility& golfer) {
    if (OnGreen()) {
        GolfHole* farthest = nullptr;
        // Starts below zero so that even a hole at distance 0 is taken. With holes at 4 and 7 the
        // ball faces the one at 7; with none it keeps its heading.
        float distance = -1.0f;
        for (const auto& green : _greens) {
            GolfHole* hole = green ? green->Hole() : nullptr;
            if (!hole) continue;
            float d = glm::distance(hole->transform()->position(), transform()->position());
            if (d > distance) {
                distance = d;
                farthest = hole;
            }
        }
        if (farthest) LookAtOnTheLevel(*transform(), farthest->transform()->position());
        return;
    }
    // The drive goes sideways from the golfer's stance: a golfer facing (0, 0, 1) sends the ball
    // along (-1, 0, 0).
    const glm::vec3 side = glm::cross(golfer.transform()->forward(), glm::vec3(0.0f, 1.0f, 0.0f));
    if (glm::length(side) > 1e-5f) transform()->SetForward(glm::normalize(side));
}

// The golfer is passed as a handle by value, so the coroutine keeps its own copy and can test
// after each frame whether the golfer still exists.
engine::Routine GolfBall::WalkUp(engine::Ref<AimAbility> golfer) {
    const bool player = golfer && IsPlayer(*golfer);
    if (player) {
        if (PlayerControlsView* controls = Controls()) controls->Disable();
    }
    if (Movement* movement = golfer ? golfer->GetMovement() : nullptr) movement->MoveTo(_targetTransform.Get());
    // A walk that cannot get there (blocked, cut short) must not leave the controls off for good.
    const double deadline = engine::Time::time + kWalkUpTimeout;
    while (golfer && _targetTransform &&
           glm::distance(golfer->transform()->position(), _targetTransform->position()) > kStanceReach &&
           engine::Time::time < deadline) {
        co_await engine::Wait::Frame();
    }
    if (!golfer) co_return;
    Anchor(*golfer);
    if (player) {
        if (PlayerControlsView* controls = Controls()) {
            // The stick is switched to the golfer before the controls come back, so the first
            // input already aims instead of walking.
            controls->UpdateJoystickOverride(golfer.Get());
            controls->Enable();
        }
    }
}

void GolfBall::Anchor(AimAbility& golfer) {
    // From here Update refreshes _power each frame, until SwingRoutine clears the flag.
    _aiming = true;
    LookAtOnTheLevel(*golfer.transform(), transform()->position());
    golfer.transform()->SetParent(transform(), true);
    golfer.StartAiming();
    golfer.SetPivot(transform());
    if (std::none_of(_anchored.begin(), _anchored.end(), [&](const auto& a) { return a.Get() == &golfer; })) {
        _anchored.emplace_back(&golfer);
    }
    SetActionHold(golfer, true);
    if (engine::Animator* animator = golfer.GetAnimator()) animator->SetTrigger("Action");
}

// --- the swing ---

void GolfBall::Swing() {
    // An earlier swing may still be waiting for the ball to rest; left running, it would freeze
    // the ball and clear _lastPersonHit in the middle of this shot.
    StopRoutine(_swingRoutine);
    if (_walkUpRoutine.IsRunning()) {
        // Released before standing at the ball: the controls the walk-up took come back.
        StopRoutine(_walkUpRoutine);
        if (AimAbility* golfer = _golfer.Get(); golfer && IsPlayer(*golfer)) {
            if (PlayerControlsView* controls = Controls()) controls->Enable();
        }
    }
    RemoveInteraction();
    // One address gives one strike: a further release does nothing until Action subscribes again.
    _releaseSubscription.Reset();
    // Golfers are children of the ball while anchored, so they must be detached before the strike
    // or they would travel with it.
    LetGoOfAnchored();
    _swingRoutine = StartRoutine(SwingRoutine(_golfer));
}

void GolfBall::LetGoOfAnchored() {
    for (const auto& anchored : _anchored) {
        AimAbility* golfer = anchored.Get();
        if (!golfer) continue;
        golfer->SetPivot(golfer->transform());
        golfer->transform()->SetParent(golfer->InitialParent(), true);
    }
    _anchored.clear();
}

engine::Routine GolfBall::SwingRoutine(engine::Ref<AimAbility> golfer) {
    SetInteractionVolume(false);
    if (golfer) SetActionHold(*golfer, false);
    // Freezes _power at its last aimed value, since Update stops rewriting it, and takes the aim
    // line away during the 0.3 seconds before the strike.
    _aiming = false;
    co_await engine::Wait::Seconds(kBeforeStrike);

    if (engine::Rigidbody* body = _rigidbody.Get()) {
        body->SetIsKinematic(false);
        engine::Transform* launch = OnGreen() ? transform() : _drivingAngle.Get();
        if (!launch) launch = transform();
        // Only the length of _power counts here, the heading comes from the launch transform: a
        // power of (3, 0, 4) gives an impulse of 5 along its forward.
        body->AddForce(launch->forward() * glm::length(_power), engine::ForceMode::Impulse);
    }
    if (golfer && IsPlayer(*golfer)) {
        if (PlayerControlsView* controls = Controls()) controls->UpdateJoystickOverride(nullptr);
        RemoveInteraction();
    }
    co_await engine::Wait::Seconds(kAfterStrike);

    if (golfer) {
        golfer->StopAiming();
        if (Movement* movement = golfer->GetMovement()) movement->ResetConfig();
    }
    // The golfer is free 0.4 seconds after the swing begins, while the ball may still be rolling.
    _golfer = nullptr;
    _addressing = nullptr;
    co_await engine::Wait::While([this] { return Speed() > kRestSpeed; });

    Enable();
    if (engine::Rigidbody* body = _rigidbody.Get()) {
        body->SetIsKinematic(true);
        body->SetVelocity(glm::vec3(0.0f));
    }
    // Kept until the ball has come to rest, because GolfHole reads it to tell whose shot went in.
    _lastPersonHit = nullptr;
    SetInteractionVolume(true);
}

// --- going away ---

void GolfBall::Remove(float delay) {
    if (delay > 0.0f) {
        StartRoutine(RemoveAfter(delay));
    } else {
        LetGoAndDestroy();
    }
}

engine::Routine GolfBall::RemoveAfter(float delay) {
    co_await engine::Wait::Seconds(delay);
    LetGoAndDestroy();
}

void GolfBall::LetGoAndDestroy() {
    // A golfer still attached would be destroyed with the ball, and one still addressing it
    // would be left standing without its controls.
    StopRoutine(_walkUpRoutine);
    StopRoutine(_swingRoutine);
    _releaseSubscription.Reset();
    // Copied first because LetGoOfAnchored empties the list. A golfer still walking up, or already
    // detached by Swing, is found only through _addressing.
    std::vector<engine::Ref<AimAbility>> golfers = _anchored;
    if (_addressing && std::find(golfers.begin(), golfers.end(), _addressing) == golfers.end()) {
        golfers.push_back(_addressing);
    }
    LetGoOfAnchored();
    for (const auto& golfer : golfers) {
        if (golfer) Restore(*golfer);
    }
    _golfer = nullptr;
    _addressing = nullptr;
    engine::Object::Destroy(gameObject());
}

void GolfBall::Restore(AimAbility& golfer) {
    // LetGoOfAnchored has normally detached the golfer already; this catches one that is still a
    // child of the ball.
    if (golfer.transform()->parent() == transform()) golfer.transform()->SetParent(golfer.InitialParent(), true);
    golfer.SetPivot(golfer.transform());
    golfer.StopAiming();
    SetActionHold(golfer, false);
    if (Movement* movement = golfer.GetMovement()) movement->ResetConfig();
    if (IsPlayer(golfer)) {
        if (PlayerControlsView* controls = Controls()) {
            controls->UpdateJoystickOverride(nullptr);
            controls->Enable();
        }
    }
}

void GolfBall::OnDestroy() {
    StopAllRoutines();
    RemoveInteraction();
    // After LetGoAndDestroy the list is empty, so this loop matters when the ball is destroyed by
    // another route.
    for (const auto& anchored : _anchored) {
        AimAbility* golfer = anchored.Get();
        if (!golfer) continue;
        if (Movement* movement = golfer->GetMovement()) movement->MoveTo(golfer->transform()->position(), false);
    }
}

void GolfBall::ComeBackOntoTheCourse() {
    glm::vec3 at = transform()->position();
    // Without this the ball would keep its falling speed after the move. Only the height changes:
    // (3, -0.6, 7) becomes (3, 0.1, 7).
    if (engine::Rigidbody* body = _rigidbody.Get()) body->SetVelocity(glm::vec3(0.0f));
    transform()->SetPosition({at.x, kRespawnHeight, at.z});
    Enable();
}

void GolfBall::EnterGreen(GolfGreen* green) {
    if (!green) return;
    if (std::none_of(_greens.begin(), _greens.end(), [&](const auto& g) { return g.Get() == green; })) {
        _greens.emplace_back(green);
    }
}

void GolfBall::LeaveGreen(GolfGreen* green) {
    // Dead handles go out in the same pass, because OnGreen only asks whether the list is empty.
    // Where greens overlap, leaving one still counts as being on the other.
    std::erase_if(_greens, [&](const auto& g) { return !g || g.Get() == green; });
}

float GolfBall::MaxPower() const { return OnGreen() ? _maxPuttPower : 2.0f * _maxDrivePower; }

float GolfBall::Speed() const {
    engine::Rigidbody* body = _rigidbody.Get();
    return body ? glm::length(body->velocity()) : 0.0f;
}

void GolfBall::Enable() {
    // Both the fall recovery and the end of a swing call this, so the check keeps them from making
    // a sunk ball active again.
    if (_ballInHole) return;
    SetInteractionVolume(true);
    _active = true;
}

void GolfBall::Disable() {
    _active = false;
    SetInteractionVolume(false);
    // Turning the volume off stops new arrivals; an interaction already offered has to be
    // withdrawn separately.
    RemoveInteraction();
}

void GolfBall::SetInteractionVolume(bool on) {
    if (engine::Collider* volume = _interactionCollider.Get()) volume->SetEnabled(on);
}

}  // namespace game
