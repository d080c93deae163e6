#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "engine/physics/Collider.h"
#include "engine/routines/Routine.h"
#include "flow/minigame/MeterHit.h"
#include "flow/minigame/PLACEMENT.h"
#include "minigames/balloon_assault/Balloon.h"
#include "minigames/balloon_assault/IHoldPlaceable.h"
#include "world/character/Character.h"
#include "world/interaction/InteractionBehaviour.h"
#include "world/stealth/AwarenessController.h"

#include <string>
#include <vector>

namespace game {

/// Someone's bunch of balloons: one on the player, one on every patroller. A patroller's holder
/// takes the action button while the player stands by it with a balloon to give and a slot
/// free; each tap ties one balloon on through the timing meter (a great tie-on scores half as
/// much again as an okay one, which half wakes the patroller; a miss wakes it more and moves
/// nothing), and the tie-on that fills the last slot scores the major award.
///
/// One tie-on at a time: while a meter runs, Active names its holder and every other tap on a
/// holder does nothing.
class BalloonHolder : public InteractionBehaviour, public IHoldPlaceable {
public:
    static constexpr float kOkayAlert = 35.0f;
    static constexpr float kMissAlert = 75.0f;
    static constexpr float kGreatFactor = 1.5f;
    static constexpr float kPopInterval = 0.1f;
    static constexpr float kSpottedMoveDelay = 2.0f;

    /// The holder whose tie-on meter is running, or none.
    static BalloonHolder* Active() { return _active.Get(); }
    static void ClearActive() { _active.Reset(); }

    /// A tie-on starts at this holder.
    engine::Event<> BalloonPlaced;
    /// PopAllBalloons has popped its last balloon.
    engine::Event<> Popped;

    const std::vector<engine::Ref<engine::Transform>>& Targets() const { return _targets; }
    engine::Transform* Anchor() const { return _anchor.Get(); }
    const std::vector<engine::Ref<Balloon>>& Balloons() const { return _balloons; }
    int Capacity() const { return static_cast<int>(_targets.size()); }
    bool Full() const { return static_cast<int>(_balloons.size()) >= Capacity(); }
    bool Popping() const { return _popping; }
    bool PlayerInRange() const { return _playerInRange; }
    const MeterHit& GetMeterHit() const { return _meterHit; }
    const std::string& BalloonPrefab() const { return _balloonPrefab; }
    game::Character* Character() const { return _character.Get(); }
    AwarenessController* Awareness() const { return _awareness.Get(); }
    /// The player's own holder.
    BalloonHolder* PlayerHolder() const { return _player.Get(); }
    /// It is the player's (its person is tagged "Player").
    bool IsPlayers() const;

    /// The tap: starts a tie-on at this holder.
    void Action() override;
    void OnMeterComplete(PLACEMENT result);
    /// Ends a tie-on still waiting for its tap (the run is over): the meter closes unjudged.
    void CancelTieOn();

    engine::Transform* HolderTransform() const override { return transform(); }
    /// Takes a balloon into the next free slot; anything else, or a balloon beyond the slots,
    /// is ignored.
    void Attach(IPlaceable* placeable) override;
    /// Pops the last balloon.
    void Remove() override { PopLastBalloon(); }
    /// Lets go of the last balloon without popping it (a tie-on hands it over).
    Balloon* ReleaseLastBalloon();
    void ClearBalloons();
    void SpawnBalloons(int number);
    /// A patroller has spotted the player: it sulks, stops, and its balloons pop one by one,
    /// each costing the player points.
    void PopAllBalloons();
    void PopLastBalloon();
    Balloon* GetLastBalloon() const;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        InteractionBehaviour::Fields(f);
        f("_meterHit", _meterHit);
        f("Targets", _targets);
        f("Anchor", _anchor);
        f("Balloons", _balloons);
        f("_balloonPrefab", _balloonPrefab);
    }
    template <class M>
    static void Methods(M& m) {
        InteractionBehaviour::Methods(m);
        m("ClearBalloons", &BalloonHolder::ClearBalloons);
        m("SpawnBalloons", &BalloonHolder::SpawnBalloons);
        m("PopAllBalloons", &BalloonHolder::PopAllBalloons);
        m("PopLastBalloon", &BalloonHolder::PopLastBalloon);
    }

private:
    engine::Routine PopRoutine(std::vector<engine::Ref<Balloon>> balloons);
    /// Offers this holder unless the meter's own tap is on the button.
    void Offer();
    void Withdraw();
    /// The tie-on's score and hand-over; false when the player had no balloon left to give.
    bool TieOn(PLACEMENT result);
    void StopListening();
    bool PlayerHasBalloon() const;
    static BalloonHolder* HolderOf(engine::Collider& other);

    static inline engine::Ref<BalloonHolder> _active;

    MeterHit _meterHit;
    std::vector<engine::Ref<engine::Transform>> _targets;
    engine::Ref<engine::Transform> _anchor;
    std::vector<engine::Ref<Balloon>> _balloons;
    std::string _balloonPrefab;

    engine::Ref<BalloonHolder> _player;
    engine::Ref<AwarenessController> _awareness;
    engine::Ref<game::Character> _character;
    bool _playerInRange = false;
    bool _popping = false;
    engine::Routine _popRoutine;
    engine::Subscription _meterResult;
};

}  // namespace game
