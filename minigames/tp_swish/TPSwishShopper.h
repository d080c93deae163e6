#pragma once

#include "core/audio/SFXDefinition.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/Event.h"
#include "engine/events/Subscription.h"
#include "world/npc/paths/NpcPathController.h"
#include "world/npc/paths/PathingController.h"
#include "world/npc/paths/Pathpoint.h"
#include "world/throwing/ThrowTarget.h"

namespace game {

class ThrownObject;

/// A walker of the TP swish lanes (a shopper, or a Prankel dressed for it) pushing a cart the
/// player throws rolls into: it walks one lane from end to end and reports the end of its walk
/// and every hit of its cart. The walk's end also takes off what bonus zones put on the cart,
/// since a cart switched off inside a zone hears no leaving.
class TPSwishShopper : public engine::Component {
public:
    engine::Event<ThrownObject*, int> OnTargetHit;
    engine::Event<TPSwishShopper*> OnFinishedRoute;

    /// Starts walking the lane; with a teleport, from its first point facing along it.
    void Init(PathingController* path, bool doTeleport);
    void SetPause(bool pause);
    /// Back to how it woke: cart without modifiers, mover reset, active as it started, its
    /// own start point again.
    void Reset();

    bool Paused() const { return _paused; }
    PathingController* InitialLane() const { return _initialLane.Get(); }
    /// The lane it walks now.
    PathingController* Lane() const;
    ThrowTarget* Target() const { return _target.Get(); }
    NpcPathController* PathController() const { return _pathController.Get(); }
    bool StartedActive() const { return _startedActive; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_rollingSFX", _rollingSFX);
    }

private:
    void HandleFinishedRoute();
    void HandleTargetHit(ThrownObject* thrown, int points) { OnTargetHit.Raise(thrown, points); }

    engine::AssetRef<SFXDefinition> _rollingSFX;
    engine::Ref<ThrowTarget> _target;
    engine::Ref<NpcPathController> _pathController;
    bool _startedActive = false;
    bool _paused = false;
    engine::Ref<PathingController> _initialLane;
    engine::Ref<Pathpoint> _initialStartOverride;
    engine::Subscription _targetSubscription;
    engine::Subscription _routeSubscription;
};

}  // namespace game
