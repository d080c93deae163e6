#pragma once

#include "core/flags/BoolGameFlag.h"
#include "core/flags/GameFlag.h"
#include "core/game/PlayerTag.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "engine/physics/Collider.h"
#include "engine/routines/Routine.h"
#include "world/character/Player.h"
#include "world/interaction/InteractionBehaviour.h"
#include "world/markers/WaypointEntity.h"
#include "world/openables/IReset.h"

#include <string>

namespace game {

/// A door or container the player opens: it may want a key held in a bool flag (held or not)
/// or an int flag (how many), walks the player to its Target, holds while its marker ring
/// fills and then plays its "Open" animation. Without _requireInteraction it opens as the
/// player walks in and closes as the player leaves; with it, it takes the action button. An
/// Opened flag makes it start open in every later visit, and when the save is bound after it
/// started (a launch straight into a zone) it takes the saved state then.
class Openable : public InteractionBehaviour, public IReset {
public:
    static constexpr const char* kOpenParameter = "Open";

    /// Raised each time it goes from closed to open.
    engine::Event<> OnDoorOpened;

    bool Locked() const { return _locked; }
    bool IsOpen() const { return _open; }
    game::WaypointEntity* WaypointEntity() const { return _waypoint.Get(); }
    /// The flag that keeps it open across visits, or none.
    BoolGameFlag* OpenedFlag() const { return _opened.Get(); }

    /// Restarts the opening: a running one is dropped, so walk and hold begin again.
    void Action() override;
    /// Nothing when already in that state; the animator follows, and opening raises OnDoorOpened.
    virtual void SetState(bool open);
    /// Locking an open openable closes it.
    void ToggleLock(bool locked);
    /// Locks, closes, switches its collider off and leaves the action button, so the player
    /// can no longer reach it.
    void LockAndDisable();
    /// Collider on and the authored lock back; one without a key stays open.
    void Reset() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        InteractionBehaviour::Fields(f);
        f("_keyRequired", _keyRequired);
        f("KeyFlag", _keyFlag);
        f("_keysRquired", _keysRquired);
        f("_consumeKeys", _consumeKeys);
        f("_locked", _locked);
        f("_lockedWaypointIcon", _lockedWaypointIcon);
        f("_unlockedWaypointIcon", _unlockedWaypointIcon);
        f("_requireInteraction", _requireInteraction);
        f("Opened", _opened);
        f("Target", _target);
        f("_waypoint", _waypoint);
        f("_duration", _duration);
    }
    template <class M>
    static void Methods(M& m) {
        InteractionBehaviour::Methods(m);
        m("SetState", &Openable::SetState);
        m("ToggleLock", &Openable::ToggleLock);
        m("LockAndDisable", &Openable::LockAndDisable);
        m("Reset", &Openable::Reset);
    }

protected:
    /// The key is an int flag of a keyed openable.
    bool IsMultiKey() const;
    bool HasKey() const;
    /// Only decides the marker icon: a key of any other kind shows locked.
    bool IsUnlocked() const;
    void ConsumeKey();
    /// Marker icon and ring from the key.
    void CheckKey();

    /// Unlocks with the held key; true when it stays locked.
    bool UnlockWithKey();
    /// Walks the player to Target until the walk has ended there (within the distance or the
    /// walk's own stop radius, the wider); gives up after a few seconds, ending the walk.
    /// Nothing without a Target.
    engine::Routine WalkToTarget(float arrivalDistance);
    /// Fills the marker ring over _duration seconds of game time.
    engine::Routine Hold();
    void SetMarkerFill(float fill);
    void ShowMarker(bool shown);
    /// Sets the Opened flag when there is one.
    void RecordOpened();
    bool OpenedBefore() const;
    /// Ends an opening under way (the walk included) without opening.
    virtual void StopOpening();
    bool RefusesPlayer() const { return _keyRequired && _locked && !HasKey(); }

    game::Player* PlayerRef() const { return _player.Get(); }
    engine::Collider* OwnCollider() const { return _collider.Get(); }
    bool RequireInteraction() const { return _requireInteraction; }
    bool KeyRequired() const { return _keyRequired; }
    engine::Transform* Target() const { return _target.Get(); }

    bool _open = false;

private:
    engine::Routine OpenRoutine();
    /// After a bind: shows the Opened flag's state when it differs from the one shown.
    void ApplyOpenedRecord();
    void ShowOpenedRecord(bool opened);

    bool _keyRequired = false;
    engine::AssetRef<GameFlag> _keyFlag;
    int _keysRquired = 1;
    bool _consumeKeys = false;
    bool _locked = false;
    std::string _lockedWaypointIcon;
    std::string _unlockedWaypointIcon;
    bool _requireInteraction = false;
    engine::AssetRef<BoolGameFlag> _opened;
    engine::Ref<engine::Transform> _target;
    engine::Ref<game::WaypointEntity> _waypoint;
    float _duration = 2.0f;

    engine::Ref<game::Player> _player;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Collider> _collider;
    engine::Routine _openRoutine;
    engine::Subscription _keyChanged;
    engine::Subscription _flagsBound;
    /// The Opened flag's value as last shown (at start, after an opening or a bind).
    bool _shownOpened = false;
};

}  // namespace game
