/*
 * Holds balloons in numbered slots and runs the tie-on that moves one from the player's holder to
 * this one. Entering the trigger offers an interaction, Action claims the shared active slot and
 * listens to the timing meter, and OnMeterComplete frees the slot, raises awareness and lets TieOn
 * score and move the balloon. A balloon's position in the list picks its slot, so adding and
 * removing both happen at the end. Popping everything runs as a routine on a list of its own,
 * while this holder's list is already empty.
 */
#include "minigames/balloon_assault/BalloonHolder.h"

#include "core/game/PlayerTag.h"
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/routines/Wait.h"
#include "engine/serialization/Register.h"
#include "flow/minigame/MinigameManager.h"
#include "flow/minigame/TimingMeterController.h"
#include "world/character/Player.h"
#include "world/interaction/InteractionManager.h"
#include "world/resources/Resource.h"

#include <cmath>

namespace game {

ENGINE_COMPONENT(BalloonHolder);

void BalloonHolder::Awake() {
    InteractionBehaviour::Awake();
    _character = gameObject()->GetComponentInParent<game::Character>();
    _awareness = gameObject()->GetComponentInParent<AwarenessController>();
    if (game::Player* player = engine::FindObjectOfType<game::Player>())
        _player = player->gameObject()->GetComponentInChildren<BalloonHolder>(true);
}

void BalloonHolder::Start() {
    // Balloons already in the list at start are paired with slots by index; the loop ends at the
    // shorter of the two lists.
    for (size_t i = 0; i < _balloons.size() && i < _targets.size(); ++i) {
        if (Balloon* balloon = _balloons[i].Get()) {
            balloon->SetHolder(this);
            balloon->UpdatePosition(_targets[i].Get(), _anchor.Get());
        }
    }
}

void BalloonHolder::OnDisable() {
    // Switched off with the player still beside it (a patroller sent back in), it sends no
    // leave: the offer must not stay on the button from afar.
    _playerInRange = false;
    Withdraw();
}

void BalloonHolder::OnDestroy() {
    StopListening();
    // Another holder may own the running tie-on, so the shared slot is cleared only when it names
    // this one.
    if (_active == this) _active.Reset();
}

void BalloonHolder::Update() {
    if (OnCooldown()) HandleCooldown();
}

// --- offer ---

BalloonHolder* BalloonHolder::HolderOf(engine::Collider& other) {
    engine::GameObject* object = other.gameObject();
    if (!object || !object->CompareTag(kPlayerTag)) return nullptr;
    return object->GetComponentInChildren<BalloonHolder>();
}

bool BalloonHolder::IsPlayers() const {
    if (gameObject()->CompareTag(kPlayerTag)) return true;
    game::Character* character = _character.Get();
    return character && character->gameObject()->CompareTag(kPlayerTag);
}

bool BalloonHolder::PlayerHasBalloon() const {
    BalloonHolder* player = _player.Get();
    return player && !player->_balloons.empty();
}

void BalloonHolder::OnTriggerEnter(engine::Collider& other) {
    BalloonHolder* holder = HolderOf(other);
    if (!holder) return;
    // On the player's own holder, the player's collider leads back to this object; while it has
    // balloons it makes no offer.
    if (holder == this && PlayerHasBalloon()) return;
    if (Full()) return;
    _playerInRange = true;
    Offer();
}

void BalloonHolder::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject() || !other.gameObject()->CompareTag(kPlayerTag)) return;
    _playerInRange = false;
    Withdraw();
}

void BalloonHolder::Offer() {
    TimingMeterController* meter = TimingMeterController::Instance.Get();
    InteractionManager* interactions = InteractionManager::Instance.Get();
    // While the meter's own interaction is current, this holder stays off the button. The range
    // flag is already set, so OnMeterComplete can still add the offer later.
    if (meter && interactions && interactions->Current() == meter->GetInteraction()) return;
    AddInteraction();
}

void BalloonHolder::Withdraw() { RemoveInteraction(); }

// --- tie-on ---

void BalloonHolder::Action() {
    if (_active) return;
    Resource* resource = Resource::Active();
    if (!resource || !resource->HasEnough(1) || _popping) {
        Withdraw();
        return;
    }
    TimingMeterController* meter = TimingMeterController::Instance.Get();
    if (!meter) {
        engine::Log::Error("Balloon holder '{}': there is no timing meter to judge the tie-on", gameObject()->Path());
        return;
    }
    // Claimed only once a meter is known to exist: Action returns early while any holder is
    // active, so claiming before that check would block every later tie-on.
    _active = this;
    Withdraw();
    meter->Bind(_meterHit);
    _meterResult = meter->MeterResult.Subscribe(this, [this](PLACEMENT result) { OnMeterComplete(result); });
    BalloonPlaced.Raise();
}

void BalloonHolder::StopListening() { _meterResult.Reset(); }

void BalloonHolder::CancelTieOn() {
    if (_active != this) return;
    _active.Reset();
    StopListening();
    if (TimingMeterController* meter = TimingMeterController::Instance.Get()) meter->Stop();
}

void BalloonHolder::OnMeterComplete(PLACEMENT result) {
    _active.Reset();
    // The meter is shared between holders. A subscription left in place would make this holder
    // score the next holder's result as well.
    StopListening();
    StartCooldown();
    if (result == PLACEMENT::OKAY) {
        // The alert comes before TieOn, so an okay result raises awareness even when there turns
        // out to be no balloon to give. A great result raises none.
        if (AwarenessController* awareness = _awareness.Get()) awareness->Alert(kOkayAlert);
    } else if (result == PLACEMENT::MISS) {
        if (AwarenessController* awareness = _awareness.Get()) awareness->Alert(kMissAlert);
    }
    if (result != PLACEMENT::MISS && TieOn(result)) {
        Resource* resource = Resource::Active();
        // After a successful tie-on the offer ends if the resource is used up or the slots are
        // full. Otherwise control falls through and the player, if still in range, is offered the
        // next one.
        if ((resource && resource->Current() <= 0) || Full()) {
            Withdraw();
            return;
        }
    }
    if (_playerInRange) AddInteraction();
}

bool BalloonHolder::TieOn(PLACEMENT result) {
    BalloonHolder* player = _player.Get();
    Balloon* last = player ? player->GetLastBalloon() : nullptr;
    // A dart may have taken the player's last balloon while the meter ran: nothing to give,
    // so nothing scores and the holder is offered again.
    if (!last || Full()) return false;
    MinigameManager* run = MinigameManager::Instance.Get();
    if (run) {
        if (result == PLACEMENT::GREAT) {
            // With the default rounding mode, halves go to the even number: a Minor of 3 gives 4.5
            // and scores 4, while 5 gives 7.5 and scores 8.
            const int amount = static_cast<int>(std::nearbyint(run->Points().Add.Minor * kGreatFactor));
            run->AddScore(amount, last->transform(), StreakType::Add, 1.0f);
        } else {
            run->AddScore(AwardPoints::AddMinor, last->transform(), StreakType::Add, 1.0f);
        }
    }
    // Released before Attach so the balloon is never in both lists. It is the same balloon as
    // last, since both calls pick the last live entry.
    player->ReleaseLastBalloon();
    Attach(last);
    if (Resource* resource = Resource::Active()) resource->Use(1);
    if (Full() && run) run->AddScore(AwardPoints::AddMajor, transform(), StreakType::Add, 1.0f);
    return true;
}

// --- balloons ---

void BalloonHolder::Attach(IPlaceable* placeable) {
    Balloon* balloon = dynamic_cast<Balloon*>(placeable);
    if (!balloon || Full()) return;
    // The old size is the index of the first free slot, and the Full check above keeps it inside
    // the targets: with two balloons held, the new one goes to target 2.
    const size_t index = _balloons.size();
    _balloons.emplace_back(balloon);
    balloon->UpdatePosition(_targets[index].Get(), _anchor.Get());
    balloon->SetHolder(this);
}

Balloon* BalloonHolder::GetLastBalloon() const {
    for (auto it = _balloons.rbegin(); it != _balloons.rend(); ++it) {
        if (Balloon* balloon = it->Get()) return balloon;
    }
    return nullptr;
}

Balloon* BalloonHolder::ReleaseLastBalloon() {
    // Entries whose balloon is gone are dropped first, so back() is a live balloon. GetLastBalloon
    // is const and merely skips them.
    std::erase_if(_balloons, [](const engine::Ref<Balloon>& ref) { return !ref; });
    if (_balloons.empty()) return nullptr;
    Balloon* last = _balloons.back().Get();
    _balloons.pop_back();
    return last;
}

void BalloonHolder::PopLastBalloon() {
    Balloon* last = ReleaseLastBalloon();
    if (!last) return;
    last->Pop();
    // A balloon lost from the player's bunch also costs one unit of the resource; one lost from a
    // patroller does not.
    if (IsPlayers()) {
        if (Resource* resource = Resource::Active()) resource->Use(1);
    }
}

void BalloonHolder::ClearBalloons() {
    if (_popRoutine.IsRunning()) StopRoutine(_popRoutine);
    for (const auto& ref : _balloons) {
        if (Balloon* balloon = ref.Get()) engine::Object::Destroy(balloon->gameObject());
    }
    _balloons.clear();
    // Nothing else in this class lowers the flag, so after PopAllBalloons the holder refuses
    // tie-ons until it is cleared here.
    _popping = false;
}

void BalloonHolder::SpawnBalloons(int number) {
    // Fullness is tested before each balloon is made, so none is created without a slot: asking an
    // empty holder with three slots for five makes three.
    for (int i = 0; i < number && !Full(); ++i) {
        engine::GameObject* made = engine::ContentStore::Instance().Instantiate(_balloonPrefab);
        Balloon* balloon = made ? made->GetComponent<Balloon>() : nullptr;
        if (!balloon) {
            engine::Log::Error("Balloon holder '{}': the balloon template '{}' makes no balloon", gameObject()->Path(), _balloonPrefab);
            if (made) engine::Object::Destroy(made);
            return;
        }
        made->transform()->SetPosition(transform()->position());
        Attach(balloon);
    }
}

void BalloonHolder::PopAllBalloons() {
    _popping = true;
    if (game::Character* character = _character.Get()) {
        character->BadReaction();
        if (Movement* mover = character->GetMovement()) mover->SetMoveDelay(kSpottedMoveDelay);
    }
    std::vector<engine::Ref<Balloon>> balloons;
    // The list empties at once, though the balloons pop over time. BalloonPatrolController's
    // BalloonsPopped sees it empty straight away, so its delay runs alongside the popping.
    balloons.swap(_balloons);
    if (AwarenessController* awareness = _awareness.Get()) awareness->HideUi();
    if (_popRoutine.IsRunning()) StopRoutine(_popRoutine);
    _popRoutine = StartRoutine(PopRoutine(std::move(balloons)));
}

engine::Routine BalloonHolder::PopRoutine(std::vector<engine::Ref<Balloon>> balloons) {
    for (const engine::Ref<Balloon>& ref : balloons) {
        // The wait comes before each pop, so five balloons pop at about 0.1 to 0.5 seconds. An
        // entry whose balloon has already gone still takes its turn and its score penalty.
        co_await engine::Wait::Seconds(kPopInterval);
        if (Balloon* balloon = ref.Get()) balloon->Pop();
        if (MinigameManager* run = MinigameManager::Instance.Get())
            run->AddScore(AwardPoints::MinusMinor, transform(), StreakType::Lost, 1.0f);
    }
    Popped.Raise();
}

}  // namespace game
