#pragma once

#include "engine/core/Component.h"
#include "engine/navigation/NavMeshBackend.h"
#include "engine/navigation/NavMeshPath.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class NavigationModule;

/// Walks its object over the nav-mesh to a destination, in the navigation phase of each frame
/// (after routines, before animators), on game time. Enabling it snaps it onto the mesh;
/// disabling it drops its path and lets the object go. Moving the object's transform by code
/// moves the agent to the nearest mesh point there.
///
/// isStopped halts it where it is and keeps the path (clearing it walks on); zeroing the
/// velocity does not stop it: it speeds up again toward its destination. With updateRotation
/// it turns to face where it goes at angularSpeed; otherwise something else (a character
/// driver) turns the body and the agent only moves it.
class NavMeshAgent : public Component {
public:
    float speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    float acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration) { _acceleration = acceleration; }
    /// Degrees per second.
    float angularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float angularSpeed) { _angularSpeed = angularSpeed; }
    float stoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance) { _stoppingDistance = distance; }
    bool autoBraking() const { return _autoBraking; }
    void SetAutoBraking(bool autoBraking) { _autoBraking = autoBraking; }
    float radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius; }
    float height() const { return _height; }
    void SetHeight(float height) { _height = height; }
    /// Height of the object's origin above the mesh.
    float baseOffset() const { return _baseOffset; }
    void SetBaseOffset(float offset) { _baseOffset = offset; }
    int areaMask() const { return _areaMask; }
    void SetAreaMask(int mask);
    bool updatePosition() const { return _updatePosition; }
    void SetUpdatePosition(bool update) { _updatePosition = update; }
    bool updateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool update) { _updateRotation = update; }

    /// Plans a path to the mesh point nearest the target. False (and the old path kept) when
    /// the agent is not on the mesh or nothing near the target is reachable.
    bool SetDestination(const glm::vec3& target);
    /// Where the current path leads (the agent's own position when it has none).
    glm::vec3 destination() const;
    bool hasPath() const { return _hasPath; }
    /// Paths are planned at once, so never pending.
    bool pathPending() const { return false; }
    NavMeshPathStatus pathStatus() const { return _status; }
    /// The path's corners from the agent's position on.
    NavMeshPath path() const;
    /// Distance left along the path (0 without one).
    float remainingDistance() const;
    /// The corner the agent is heading for.
    glm::vec3 steeringTarget() const;
    void ResetPath();

    bool isStopped() const { return _isStopped; }
    void SetIsStopped(bool stopped) { _isStopped = stopped; }
    glm::vec3 velocity() const { return _velocity; }
    /// Sets the current velocity; steering goes on from it in the next step.
    void SetVelocity(const glm::vec3& velocity) { _velocity = velocity; }
    /// The velocity the agent steers toward (before acceleration limits it).
    glm::vec3 desiredVelocity() const { return _desiredVelocity; }
    bool isOnNavMesh() const;
    /// The agent's position on the mesh (its object sits baseOffset above it).
    glm::vec3 nextPosition() const { return _location.position; }

    /// Moves the agent to the mesh point nearest the position at once, keeping its
    /// destination. False when there is no mesh near it.
    bool Warp(const glm::vec3& position);
    /// Moves the agent by the offset along the mesh, leaving its path alone.
    void Move(const glm::vec3& offset);

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        f("_speed", _speed);
        f("_angularSpeed", _angularSpeed);
        f("_acceleration", _acceleration);
        f("_stoppingDistance", _stoppingDistance);
        f("_autoBraking", _autoBraking);
        f("_radius", _radius);
        f("_height", _height);
        f("_baseOffset", _baseOffset);
        f("_areaMask", _areaMask);
        f("_updatePosition", _updatePosition);
        f("_updateRotation", _updateRotation);
    }

private:
    friend class NavigationModule;

    /// One navigation step of dt seconds.
    void Step(NavigationModule& nav, float dt);
    bool Place(NavigationModule& nav, const glm::vec3& position);
    bool FollowMovedTransform(NavigationModule& nav);
    void Replan(NavigationModule& nav);
    void UpdateCorners(NavigationModule& nav);
    void Steer(float dt);
    void Advance(NavigationModule& nav, float dt);
    void Face(float dt);
    void WriteTransform();
    void MergeCorridor(NavigationModule& nav, const std::vector<NavPolyRef>& visited);
    glm::vec3 MeshPositionOfTransform() const;

    float _speed = 3.5f;
    float _angularSpeed = 120.0f;
    float _acceleration = 8.0f;
    float _stoppingDistance = 0.0f;
    bool _autoBraking = true;
    float _radius = 0.5f;
    float _height = 2.0f;
    float _baseOffset = 0.0f;
    int _areaMask = -1;
    bool _updatePosition = true;
    bool _updateRotation = true;

    NavPoint _location;
    bool _placed = false;
    uint64_t _generation = 0;
    glm::vec3 _writtenPosition{0.0f};
    bool _hasPath = false;
    bool _isStopped = false;
    NavMeshPathStatus _status = NavMeshPathStatus::PathInvalid;
    glm::vec3 _goal{0.0f};       // mesh point the destination was snapped to
    glm::vec3 _pathEnd{0.0f};    // where the corridor ends (short of the goal on a partial path)
    std::vector<NavPolyRef> _corridor;
    std::vector<glm::vec3> _corners;
    std::vector<NavPolyRef> _visited;
    glm::vec3 _velocity{0.0f};
    glm::vec3 _desiredVelocity{0.0f};
    bool _warnedOffMesh = false;
};

}  // namespace engine
