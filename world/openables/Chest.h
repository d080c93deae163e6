#pragma once

#include "core/audio/SFXDefinition.h"
#include "core/save/UniqueKey.h"
#include "engine/content/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/AuthoredEvent.h"
#include "progression/rewards/Reward.h"
#include "world/openables/Openable.h"

#include <string>
#include <vector>

namespace game {

/// A reward chest: taken with the action button whenever the player stands at it closed (no
/// key test on the way in), it shows its effect and plays its sound through the hold and pays
/// its Reward once authored content calls ChestOpen, typically from the open animation. Zone
/// content keys it by its UniqueKey, assigns the reward and may attach an event object that
/// wakes with the payout.
class Chest : public Openable {
public:
    /// Raised as the hold completes and again as the reward is paid.
    engine::AuthoredEvent<> OnOpen;
    engine::AuthoredEvent<> OnEventComplete;

    UniqueKey* Key() const { return _key.Get(); }
    game::Reward* Reward() const { return _reward.Get(); }
    void SetReward(game::Reward* reward) { _reward = reward; }
    bool CanSpawnEvent() const { return !_eventTemplate.empty(); }
    bool HasEvent() const { return _activeEvent.Get() != nullptr; }
    engine::GameObject* ActiveEvent() const { return _activeEvent.Get(); }

    /// Starts the chest's opening unless it is open or already opening: a second tap during
    /// the opening does nothing.
    void Action() override;
    /// The marker follows: full and hidden when open, empty and shown when closed.
    void SetState(bool open) override;
    /// Pays the reward, only after an opening the player made here, and only once for it.
    void ChestOpen();
    void EventComplete() { OnEventComplete.Invoke(); }
    /// Attaches (inactive, under eventSpawnPoint) or removes the event object; nothing
    /// without an eventTemplate.
    void SetHasEvent(bool hasEvent);
    /// Closed, marker shown and empty, effect hidden; the Opened flag and event stay.
    void Reset() override;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        Openable::Fields(f);
        f("Key", _key);
        f("Reward", _reward);
        f("OnOpen", OnOpen);
        f("OnEventComplete", OnEventComplete);
        f("eventTemplate", _eventTemplate);
        f("eventSpawnPoint", _eventSpawnPoint);
        f("rewardLabelPosition", _rewardLabelPosition);
        f("_openEffect", _openEffect);
        f("_openSFX", _openSFX);
    }
    template <class M>
    static void Methods(M& m) {
        Openable::Methods(m);
        m("ChestOpen", &Chest::ChestOpen);
        m("EventComplete", &Chest::EventComplete);
        m("SetHasEvent", &Chest::SetHasEvent);
    }

protected:
    void StopOpening() override;

private:
    static constexpr float kArrivalDistance = 0.2f;

    engine::Routine ChestRoutine();
    void ShowEffect(bool shown);
    void PlaceRewardLabel();

    engine::Ref<UniqueKey> _key;
    engine::AssetRef<game::Reward> _reward;
    /// Prefab key of the event object.
    std::string _eventTemplate;
    engine::Ref<engine::Transform> _eventSpawnPoint;
    engine::Ref<engine::Transform> _rewardLabelPosition;
    engine::Ref<engine::GameObject> _openEffect;
    engine::AssetRef<SFXDefinition> _openSFX;

    engine::Ref<engine::GameObject> _activeEvent;
    bool _openedFromAction = false;
    engine::Routine _chestRoutine;
};

}  // namespace game
