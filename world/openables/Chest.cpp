/*
 * Runs a chest from the player's arrival to its payout. Action starts ChestRoutine, which walks
 * the player over, holds, records the opening and switches the animator to open; the payout waits
 * for a separate call to ChestOpen. The two halves share _openedFromAction, set as the routine
 * begins and cleared by the payout or by StopOpening, so an open state restored from the save pays
 * nothing.
 */
#include "world/openables/Chest.h"

#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"
#include "progression/currency/CurrencyDisplay.h"
#include "world/character/Player.h"

namespace game {

ENGINE_COMPONENT(Chest);

namespace {

constexpr double kAfterOpenSeconds = 0.5;

}  // namespace

void Chest::Awake() {
    Openable::Awake();
    if (!_key.Get()) _key = gameObject()->GetComponent<UniqueKey>();
}

void Chest::Start() {
    ShowEffect(false);
    Openable::Start();
}

void Chest::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(kPlayerTag) && !_open) AddInteraction();
}

void Chest::OnTriggerExit(engine::Collider& other) {
    // Once the chest is open, leaving changes nothing here: ChestOpen takes the interaction away
    // instead.
    if (other.CompareTag(kPlayerTag) && !_open) RemoveInteraction();
}

void Chest::Action() {
    // One opening at a time: a second would play the sound and raise OnOpen again.
    if (_open || _chestRoutine.IsRunning()) return;
    _chestRoutine = StartRoutine(ChestRoutine());
}

void Chest::StopOpening() {
    // Whatever was under way, the saved record says it paid already.
    _openedFromAction = false;
    if (!_chestRoutine.IsRunning()) return;
    StopRoutine(_chestRoutine);
    ShowEffect(false);
    if (Player* player = PlayerRef()) player->FinishMove();
}

void Chest::SetState(bool open) {
    // The base returns early when the state is unchanged, but the marker is set either way, so a
    // repeated call still brings it back in line.
    Openable::SetState(open);
    SetMarkerFill(open ? 1.0f : 0.0f);
    ShowMarker(!open);
}

// Openable::Reset is not called, so the lock and the collider keep their state.
void Chest::Reset() {
    SetState(false);
    ShowMarker(true);
    SetMarkerFill(0.0f);
    ShowEffect(false);
}

engine::Routine Chest::ChestRoutine() {
    _openedFromAction = true;
    if (UnlockWithKey()) co_return;
    // WalkToTarget also returns when it gives up, so the opening goes on even if the player never
    // arrives.
    co_await WalkToTarget(kArrivalDistance);
    ShowEffect(true);
    if (SFXDefinition* sound = _openSFX.Get()) sound->Play();
    // The marker ring fills over _duration: with 2 seconds it stands at a quarter after 0.5.
    co_await Hold();
    ShowEffect(false);
    RecordOpened();
    SetState(true);
    PlaceRewardLabel();
    OnOpen.Invoke();
    if (Player* player = PlayerRef()) player->FinishMove();
    co_await engine::Wait::Seconds(kAfterOpenSeconds);
    ShowMarker(false);
}

void Chest::ChestOpen() {
    if (!_openedFromAction) return;
    Player* player = PlayerRef();
    if (player) {
        player->Interaction();
        player->FinishMove();
    }
    RemoveInteraction();
    // Paid once per opening: a replayed reward event pays nothing more.
    _openedFromAction = false;
    if (game::Reward* reward = _reward.Get()) reward->Claim(false);
    OnOpen.Invoke();
    if (player) player->Loot();
    if (engine::GameObject* event = _activeEvent.Get()) {
        engine::Log::Info("Start event");
        event->SetActive(true);
    }
    RecordOpened();
}

void Chest::SetHasEvent(bool hasEvent) {
    if (!CanSpawnEvent()) return;
    // Asking for the state it already has matches neither branch, so at most one event object is
    // attached.
    engine::GameObject* attached = _activeEvent.Get();
    if (attached && !hasEvent) {
        engine::Object::Destroy(attached);
        _activeEvent = nullptr;
    } else if (!attached && hasEvent) {
        engine::GameObject* event = engine::ContentStore::Instance().Instantiate(_eventTemplate, _eventSpawnPoint.Get());
        if (!event) {
            engine::Log::Error("Chest '{}' could not create its event object from '{}'", gameObject()->name(), _eventTemplate);
            return;
        }
        event->SetActive(false);
        _activeEvent = event;
    }
}

void Chest::ShowEffect(bool shown) {
    if (engine::GameObject* effect = _openEffect.Get()) effect->SetActive(shown);
}

void Chest::PlaceRewardLabel() {
    // Without an authored spot the label goes to the chest's own position.
    engine::Transform* spot = _rewardLabelPosition.Get();
    CurrencyDisplay::SetLabelPosition((spot ? spot : transform())->position(), LabelPositionType::World);
}

}  // namespace game
