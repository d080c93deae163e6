#pragma once

#include "core/audio/SFXDefinition.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

class CarPathController;

/// Drives a street car round its loop for ever at an even speed, turning toward the point it
/// drives to. Brakes and honks when the player (or an NPC, when set) steps into the trigger
/// volume in front of it, and drives on once nobody is left there.
class CarController : public engine::Component {
public:
    static constexpr float kSpeed = 4.0f;
    /// Radians a second.
    static constexpr float kTurnRate = 1.0f;

    int CurrentIndex() const { return _currentIndex; }
    const std::vector<glm::vec3>& Route() const { return _route; }
    const engine::TweenPtr& PathTween() const { return _pathTween; }
    bool Paused() const { return _pathTween && !_pathTween->IsPlaying(); }

    /// Fixes the route from the first path point on and starts driving it.
    void StartRoute();
    void Pause();
    void Resume();
    /// The path movement's waypoint callback: the index of the route entry now driven to.
    void Action(int waypointIndex) { _currentIndex = waypointIndex; }
    virtual void RotateTowardsTarget(const glm::vec3& lookTargetPosition);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("Controller", _controller);
        f("FirstPathpoint", _firstPathpoint);
        f("_currentIndex", _currentIndex);
        f("_route", _route);
        f("_horn", _horn);
        f("_breaks", _breaks);
        f("_honkAtNPCs", _honkAtNPCs);
    }
    template <class M>
    static void Methods(M& m) {
        Component::Methods(m);
        m("StartRoute", &CarController::StartRoute);
        m("Pause", &CarController::Pause);
        m("Resume", &CarController::Resume);
    }

private:
    /// Whether the collider makes the car stop.
    bool Blocks(const engine::Collider& other) const;
    /// Drops the colliders in front that are gone, switched off or no longer in the scene
    /// (those leave no exit); true when someone is still there.
    bool StillBlocked();

    engine::Ref<CarPathController> _controller;
    engine::Ref<engine::Transform> _firstPathpoint;
    int _currentIndex = 0;
    std::vector<glm::vec3> _route;
    engine::AssetRef<SFXDefinition> _horn;
    engine::AssetRef<SFXDefinition> _breaks;
    bool _honkAtNPCs = false;

    engine::TweenPtr _pathTween;
    std::vector<engine::Ref<engine::Collider>> _inFront;
};

}  // namespace game
