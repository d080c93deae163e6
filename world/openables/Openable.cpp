#include "world/openables/Openable.h"

#include "core/flags/FlagManager.h"
#include "core/flags/IntGameFlag.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"
#include "world/character/MoveTransition.h"
#include "world/character/Player.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace game {

ENGINE_COMPONENT(Openable);

namespace {

constexpr float kArrivalDistance = 0.1f;
constexpr double kAfterOpenSeconds = 0.5;
/// Game seconds a walk to the Target may take before the opening goes on without it.
constexpr double kWalkTimeout = 5.0;

}  // namespace

// --- life ---

void Openable::Awake() {
    InteractionBehaviour::Awake();
    // Content has no editor to keep a keyless openable tidy, so it is done as it wakes.
    if (!_keyRequired) {
        _keyFlag = {};
        _keysRquired = 0;
        _consumeKeys = false;
    }
    _locked = _keyRequired;
    _animator = gameObject()->GetComponent<engine::Animator>();
    _player = engine::FindObjectOfType<game::Player>();
    _collider = gameObject()->GetComponent<engine::Collider>();
    if (engine::Collider* collider = _collider.Get()) collider->SetIsTrigger(true);
}

void Openable::OnEnable() {
    _flagsBound = FlagManager::BindComplete.Subscribe(this, [this] { ApplyOpenedRecord(); });
    if (!_keyRequired || !_keyFlag.Get()) return;
    _keyChanged = _keyFlag->Changed.Subscribe(this, [this] { CheckKey(); });
}

void Openable::OnDisable() {
    _keyChanged.Reset();
    _flagsBound.Reset();
}

void Openable::Start() {
    _shownOpened = OpenedBefore();
    if (_shownOpened) ShowOpenedRecord(true);
    if (_keyRequired) CheckKey();
}

void Openable::ApplyOpenedRecord() {
    // Before the bind the flag reads its default, so an openable that started then showed
    // it closed; what the save holds decides now.
    if (!_opened.Get() || OpenedBefore() == _shownOpened) return;
    _shownOpened = OpenedBefore();
    ShowOpenedRecord(_shownOpened);
    if (_keyRequired) CheckKey();
}

void Openable::ShowOpenedRecord(bool opened) {
    if (opened) {
        // Opened in an earlier launch: an opening started before the bind must not pay or
        // use a key up again.
        StopOpening();
        RemoveInteraction();
        SetMarkerFill(1.0f);
        ShowMarker(false);
        SetState(true);
    } else {
        SetState(false);
        ShowMarker(true);
        SetMarkerFill(0.0f);
    }
}

void Openable::StopOpening() {
    if (!_openRoutine.IsRunning()) return;
    StopRoutine(_openRoutine);
    if (Player* player = _player.Get()) player->FinishMove();
}

void Openable::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(kPlayerTag) || RefusesPlayer()) return;
    if (!_requireInteraction) {
        Action();
    } else if (!_open) {
        AddInteraction();
    }
}

void Openable::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag(kPlayerTag)) return;
    if (!_requireInteraction) {
        SetState(false);
    } else if (!_open) {
        RemoveInteraction();
    }
}

// --- state ---

void Openable::Action() {
    if (_openRoutine.IsRunning()) StopRoutine(_openRoutine);
    _openRoutine = StartRoutine(OpenRoutine());
}

void Openable::SetState(bool open) {
    if (open == _open) return;
    _open = open;
    if (engine::Animator* animator = _animator.Get()) animator->SetBool(kOpenParameter, open);
    if (open) OnDoorOpened.Raise();
}

void Openable::ToggleLock(bool locked) {
    _locked = locked;
    if (locked && _open) SetState(false);
}

void Openable::LockAndDisable() {
    ToggleLock(true);
    if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(false);
    // A switched-off collider sends no exit, so the action button would keep offering it.
    RemoveInteraction();
}

void Openable::Reset() {
    if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(true);
    ToggleLock(_keyRequired);
}

// --- opening ---

engine::Routine Openable::OpenRoutine() {
    if (UnlockWithKey()) co_return;
    co_await WalkToTarget(kArrivalDistance);
    co_await Hold();
    ShowMarker(false);
    SetState(true);
    ConsumeKey();
    RemoveInteraction();
    RecordOpened();
    if (Player* player = _player.Get()) player->FinishMove();
    co_await engine::Wait::Seconds(kAfterOpenSeconds);
}

bool Openable::UnlockWithKey() {
    if (_keyRequired && _locked && HasKey()) ToggleLock(false);
    return _locked;
}

engine::Routine Openable::WalkToTarget(float arrivalDistance) {
    engine::Transform* target = _target.Get();
    Player* player = _player.Get();
    if (!target || !player) co_return;
    player->MoveTo(target, false);
    // The walk stops on its first frame within its own radius, wider than a spot's arrival
    // distance: so arrival is the walk having ended within that radius. A walk that never ends
    // there (cut short, or its target moved) gives way after a while, and the controls it hid
    // come back, rather than leaving the player stuck.
    const float reach = std::max(arrivalDistance, MoveTransition::kArrivalDistance);
    const double deadline = engine::Time::time + kWalkTimeout;
    // Both are looked up again each frame: either may be gone before the walk ends.
    while (_target.Get() && _player.Get()) {
        const bool arrived = !_player->Walking() &&
                             glm::distance(_player->transform()->position(), _target->position()) <= reach;
        if (arrived) co_return;
        if (engine::Time::time >= deadline) {
            engine::Log::Warn("'{}' gave up waiting for the player's walk to its Target after {} s",
                              gameObject()->name(), kWalkTimeout);
            _player->FinishMove();
            co_return;
        }
        co_await engine::Wait::Frame();
    }
}

engine::Routine Openable::Hold() {
    _timer = 0.0f;
    while (_timer < _duration) {
        _timer += engine::Time::deltaTime;
        SetMarkerFill(_timer / _duration);
        co_await engine::Wait::Frame();
    }
}

// --- keys ---

bool Openable::IsMultiKey() const { return _keyRequired && dynamic_cast<IntGameFlag*>(_keyFlag.Get()); }

bool Openable::HasKey() const {
    GameFlag* key = _keyFlag.Get();
    if (!key) return false;
    if (IsMultiKey()) return static_cast<IntGameFlag*>(key)->Value() >= _keysRquired;
    auto* held = dynamic_cast<BoolGameFlag*>(key);
    return held && held->Value();
}

bool Openable::IsUnlocked() const {
    if (!_keyRequired) return false;
    GameFlag* key = _keyFlag.Get();
    if (auto* held = dynamic_cast<BoolGameFlag*>(key)) return held->Value();
    if (auto* count = dynamic_cast<IntGameFlag*>(key)) return count->Value() >= _keysRquired;
    return false;
}

void Openable::ConsumeKey() {
    GameFlag* key = _keyFlag.Get();
    if (!key || !_consumeKeys) return;
    if (IsMultiKey()) {
        auto* count = static_cast<IntGameFlag*>(key);
        if (count->Value() >= _keysRquired) count->Modify(-_keysRquired);
    } else if (auto* held = dynamic_cast<BoolGameFlag*>(key); held && held->Value()) {
        held->Set(false);
    }
}

void Openable::CheckKey() {
    game::WaypointEntity* marker = _waypoint.Get();
    if (!marker) return;
    const bool unlocked = IsUnlocked();
    marker->SetIcon(unlocked ? _unlockedWaypointIcon : _lockedWaypointIcon);
    marker->SetFill(OpenedBefore() && !unlocked ? 1.0f : 0.0f);
}

// --- marker and record ---

void Openable::SetMarkerFill(float fill) {
    if (game::WaypointEntity* marker = _waypoint.Get()) marker->SetFill(fill);
}

void Openable::ShowMarker(bool shown) {
    if (game::WaypointEntity* marker = _waypoint.Get()) marker->SetEnabled(shown);
}

void Openable::RecordOpened() {
    if (BoolGameFlag* opened = _opened.Get()) {
        opened->Set(true);
        _shownOpened = true;
    }
}

bool Openable::OpenedBefore() const {
    BoolGameFlag* opened = _opened.Get();
    return opened && opened->Value();
}

}  // namespace game
