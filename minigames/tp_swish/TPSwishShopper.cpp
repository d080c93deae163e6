/*
 * Joins a path controller and a cart into one walker that its owner can start, pause and reset.
 * Awake finds both parts and notes the starting lane, start point and active flag, which Reset and
 * the owner go back to. While enabled, it listens to the cart and the controller and passes their
 * news on through its own events. Init needs both a controller and a lane, and does nothing
 * without them.
 */
#include "minigames/tp_swish/TPSwishShopper.h"

#include "engine/core/GameObject.h"
#include "engine/serialization/Register.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

ENGINE_COMPONENT(TPSwishShopper);

void TPSwishShopper::Awake() {
    _target = gameObject()->GetComponentInChildren<ThrowTarget>(true);
    _pathController = gameObject()->GetComponent<NpcPathController>();
    if (NpcPathController* walker = _pathController.Get()) {
        _initialLane = walker->PathingController();
        _initialStartOverride = walker->StartPointOverride();
    }
    _startedActive = gameObject()->activeSelf();
}

void TPSwishShopper::OnEnable() {
    if (ThrowTarget* target = _target.Get())
        _targetSubscription = target->TargetHit.Subscribe(this, [this](ThrownObject* thrown, int points) { HandleTargetHit(thrown, points); });
    if (NpcPathController* walker = _pathController.Get())
        _routeSubscription = walker->FinishedRoute.Subscribe(this, [this](NpcPathController*) { HandleFinishedRoute(); });
    if (SFXDefinition* rolling = _rollingSFX.Get()) rolling->Play();
}

void TPSwishShopper::OnDisable() {
    _targetSubscription.Reset();
    _routeSubscription.Reset();
    if (SFXDefinition* rolling = _rollingSFX.Get()) rolling->Stop();
}

PathingController* TPSwishShopper::Lane() const {
    NpcPathController* walker = _pathController.Get();
    return walker ? walker->PathingController() : nullptr;
}

void TPSwishShopper::Init(PathingController* path, bool doTeleport) {
    NpcPathController* walker = _pathController.Get();
    if (!walker || !path) return;
    if (doTeleport) {
        // A teleported walk begins at the lane's first point, so the start point noted in Awake is
        // taken off here; Reset puts it back.
        walker->ClearOverrideWaypoint();
        Pathpoint* first = path->CurrentPathpoint(0);
        Pathpoint* second = path->CurrentPathpoint(1);
        if (first && walker->BaseMovement()) {
            const glm::vec3 from = first->transform()->position();
            glm::vec3 along = second ? second->transform()->position() - from : glm::vec3(0, 0, 1);
            // Height is dropped to keep the walker upright: from (0,0,0) to (3,1,4) it faces
            // (0.6,0,0.8). Points right above each other leave no length to normalize, hence the
            // identity turn.
            along.y = 0.0f;
            const glm::quat facing = glm::length(along) > 1e-4f ? glm::quatLookAtLH(glm::normalize(along), glm::vec3(0, 1, 0))
                                                                : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
            walker->BaseMovement()->Teleport(from, facing);
        }
    }
    walker->Init(path);
}

void TPSwishShopper::SetPause(bool pause) {
    if (NpcPathController* walker = _pathController.Get()) walker->SetPause(pause);
    _paused = pause;
}

void TPSwishShopper::Reset() {
    if (ThrowTarget* target = _target.Get()) target->Reset();
    if (NpcPathController* walker = _pathController.Get()) {
        if (game::BaseMovement* mover = walker->BaseMovement()) {
            mover->StopAgent();
            mover->Reset();
        }
    }
    // This may switch the walker on, so an owner that wants it off must do that after the reset.
    gameObject()->SetActive(_startedActive);
    if (NpcPathController* walker = _pathController.Get()) walker->SetOverrideWaypoint(_initialStartOverride.Get());
}

void TPSwishShopper::HandleFinishedRoute() {
    // The cart may end its walk inside a bonus zone, and a switched-off cart never leaves one.
    if (ThrowTarget* target = _target.Get()) target->ResetPointModifier();
    OnFinishedRoute.Raise(this);
}

}  // namespace game
