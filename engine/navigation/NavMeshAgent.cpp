/*
 * Moves an object over the nav-mesh by keeping a mesh point of its own, _location, and normally
 * writing it to the transform. SetDestination plans a corridor of polygons, which UpdateCorners
 * turns into the corners that Steer heads for. Each Step first makes sure the agent is placed on
 * the current mesh and picks up transform moves made elsewhere, then steers, advances and turns.
 * Polygon refs hold only for the mesh generation noted in Place; once that differs from the
 * module's, the agent must be placed again, and its path replanned, before they are used.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/serialization/Register.h"
#include "engine/util/VectorMath.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_COMPONENT(NavMeshAgent);

namespace {

// How far from the mesh an agent (or its destination) may be and still be put on it.
const glm::vec3 kPlaceReach(2.0f, 2.0f, 2.0f);
// Reaches higher than kPlaceReach, so a destination may float up to 4 units above or below the
// mesh.
const glm::vec3 kGoalReach(2.0f, 4.0f, 2.0f);
// Slack past the stopping distance, so that rounding in the remaining distance does not keep the
// agent creeping.
constexpr float kArrived = 1e-4f;
constexpr float kMovedByCode = 1e-4f;
// Below this ground speed the heading is too short to give a steady direction.
constexpr float kTurnSpeed = 1e-3f;

float WrapDegrees(float degrees) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    // std::fmod keeps the sign of its input, so negative results are lifted into range: -190
    // becomes -10, then 350, and returns 170. The result lies from -180 up to, but not including,
    // 180.
    if (degrees < 0.0f) degrees += 360.0f;
    return degrees - 180.0f;
}

}  // namespace

void NavMeshAgent::OnEnable() {
    NavigationModule* nav = NavigationModule::Current();
    if (!nav) return;
    nav->Add(this);
    _placed = false;
    _warnedOffMesh = false;
    // Snap at once when there is a mesh; while a scene loads it comes later, and the first
    // step places the agent.
    if (nav->Backend().HasMesh()) Place(*nav, MeshPositionOfTransform());
}

void NavMeshAgent::OnDisable() {
    if (NavigationModule* nav = NavigationModule::Current()) nav->Remove(this);
    // A later enable starts without a destination. _isStopped is not reset and carries over.
    ResetPath();
    _placed = false;
    _velocity = _desiredVelocity = glm::vec3(0.0f);
}

void NavMeshAgent::SetAreaMask(int mask) {
    if (_areaMask == mask) return;
    _areaMask = mask;
    NavigationModule* nav = NavigationModule::Current();
    // The agent is not placed again, so it plans from its current polygon even if the new mask
    // leaves that area out. Without a path the mask simply applies from the next query on.
    if (nav && _hasPath && _placed) Replan(*nav);
}

glm::vec3 NavMeshAgent::MeshPositionOfTransform() const {
    return transform()->position() - glm::vec3(0.0f, _baseOffset, 0.0f);
}

// Leaves the path alone, so a caller with a path must Replan afterwards: the corridor still starts
// at the old polygon. On failure _placed is cleared, which makes the next Step try again from the
// transform.
bool NavMeshAgent::Place(NavigationModule& nav, const glm::vec3& position) {
    NavPoint point = nav.Backend().FindNearest(position, kPlaceReach, nav.Filter(_areaMask));
    if (!point) {
        // Step retries every frame while the agent is off the mesh, so the warning is given once
        // until a placement succeeds.
        if (!_warnedOffMesh) {
            Log::Warn("Agent '{}' is not close enough to the nav-mesh", gameObject()->Path());
            _warnedOffMesh = true;
        }
        _placed = false;
        return false;
    }
    _location = point;
    _placed = true;
    _warnedOffMesh = false;
    _generation = nav.Generation();
    if (_updatePosition) WriteTransform();
    return true;
}

bool NavMeshAgent::isOnNavMesh() const {
    NavigationModule* nav = NavigationModule::Current();
    return _placed && nav && nav->Generation() == _generation && nav->Backend().IsValid(_location.poly);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    NavigationModule* nav = NavigationModule::Current();
    if (!nav || !isActiveAndEnabled()) {
        Log::Error("SetDestination on agent '{}', which is not active", gameObject() ? gameObject()->Path() : "?");
        return false;
    }
    nav->EnsureBuilt();
    // An agent placed on an older mesh is looked up again from its own _location, because with
    // _updatePosition off the transform may be elsewhere.
    if ((!_placed || _generation != nav->Generation()) &&
        !Place(*nav, _placed ? _location.position : MeshPositionOfTransform())) {
        Log::Error("SetDestination on agent '{}', which is not on the nav-mesh", gameObject()->Path());
        return false;
    }
    NavMeshBackend& backend = nav->Backend();
    NavQueryFilter filter = nav->Filter(_areaMask);
    NavPoint goal = backend.FindNearest(target, kGoalReach, filter);
    if (!goal) return false;
    // Planning into locals keeps the old goal, corridor and status intact if no path is found.
    std::vector<NavPolyRef> corridor;
    glm::vec3 end(0.0f);
    NavMeshPathStatus status = backend.FindPath(_location, goal, filter, corridor, end);
    if (status == NavMeshPathStatus::PathInvalid) return false;
    _goal = goal.position;
    _corridor.swap(corridor);
    _pathEnd = end;
    _status = status;
    _hasPath = true;
    // Done at once so that remainingDistance and steeringTarget are right straight after this
    // call.
    UpdateCorners(*nav);
    return true;
}

glm::vec3 NavMeshAgent::destination() const { return _hasPath ? _goal : _location.position; }

NavMeshPath NavMeshAgent::path() const {
    NavMeshPath out;
    out.status = _hasPath ? _status : NavMeshPathStatus::PathInvalid;
    if (!_hasPath) return out;
    out.corners.push_back(_location.position);
    out.corners.insert(out.corners.end(), _corners.begin(), _corners.end());
    return out;
}

float NavMeshAgent::remainingDistance() const {
    if (!_hasPath) return 0.0f;
    float distance = 0.0f;
    glm::vec3 from = _location.position;
    // From (0, 0, 0) over corners (3, 0, 0) and (3, 0, 4) this gives 3 + 4 = 7. On a partial path
    // it measures to _pathEnd, not to the goal.
    for (const glm::vec3& corner : _corners) {
        distance += glm::distance(from, corner);
        from = corner;
    }
    return distance;
}

glm::vec3 NavMeshAgent::steeringTarget() const { return _corners.empty() ? _location.position : _corners.front(); }

void NavMeshAgent::ResetPath() {
    _hasPath = false;
    _status = NavMeshPathStatus::PathInvalid;
    _corridor.clear();
    _corners.clear();
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    NavigationModule* nav = NavigationModule::Current();
    if (!nav || !isActiveAndEnabled()) return false;
    nav->EnsureBuilt();
    if (!Place(*nav, position)) return false;
    _velocity = glm::vec3(0.0f);
    if (_hasPath) Replan(*nav);
    return true;
}

// Takes no notice of _isStopped and leaves the velocity as it is, so a halted agent can still be
// pushed.
void NavMeshAgent::Move(const glm::vec3& offset) {
    NavigationModule* nav = NavigationModule::Current();
    if (!nav || !_placed) return;
    _location = nav->Backend().MoveAlongSurface(_location, _location.position + offset, nav->Filter(_areaMask), _visited);
    // StraightPath needs the corridor to begin at the polygon the agent is now in.
    if (_hasPath) MergeCorridor(*nav, _visited);
    if (_updatePosition) WriteTransform();
    UpdateCorners(*nav);
}

void NavMeshAgent::Replan(NavigationModule& nav) {
    NavMeshBackend& backend = nav.Backend();
    NavQueryFilter filter = nav.Filter(_areaMask);
    // The goal is looked up again because its polygon may have changed or gone with the mesh or
    // the mask.
    NavPoint goal = backend.FindNearest(_goal, kGoalReach, filter);
    // Unlike SetDestination, this writes straight into the live corridor, so a failed plan drops
    // the path.
    _status = goal ? backend.FindPath(_location, goal, filter, _corridor, _pathEnd) : NavMeshPathStatus::PathInvalid;
    _hasPath = _status != NavMeshPathStatus::PathInvalid;
    if (!_hasPath) _corridor.clear();
    UpdateCorners(nav);
}

void NavMeshAgent::UpdateCorners(NavigationModule& nav) {
    _corners.clear();
    if (!_hasPath) return;
    nav.Backend().StraightPath(_location.position, _pathEnd, _corridor, _corners);
    // Keeps at least one corner while there is a path, so Steer has something to head for.
    if (_corners.empty()) _corners.push_back(_pathEnd);
}

void NavMeshAgent::MergeCorridor(NavigationModule& nav, const std::vector<NavPolyRef>& visited) {
    // Find the furthest corridor polygon the move passed through; the new corridor runs back
    // from where the agent is now to it, then on along the old one.
    for (size_t i = _corridor.size(); i-- > 0;) {
        for (size_t j = visited.size(); j-- > 0;) {
            if (_corridor[i] != visited[j]) continue;
            // Takes visited backwards from its last entry to j. With corridor [1, 2, 3] and
            // visited [1, 2, 7], polygon 2 matches at i = 1, j = 1, giving [7, 2] and then [3].
            std::vector<NavPolyRef> merged(visited.rbegin(), visited.rend() - static_cast<std::ptrdiff_t>(j));
            merged.insert(merged.end(), _corridor.begin() + static_cast<std::ptrdiff_t>(i) + 1, _corridor.end());
            _corridor.swap(merged);
            return;
        }
    }
    Replan(nav);  // wandered off the corridor altogether
}

bool NavMeshAgent::FollowMovedTransform(NavigationModule& nav) {
    glm::vec3 now = transform()->position();
    // A gap from the last written position means other code moved the object; tiny differences
    // pass as rounding.
    if (glm::distance(now, _writtenPosition) <= kMovedByCode) return true;
    if (!Place(nav, now - glm::vec3(0.0f, _baseOffset, 0.0f))) return false;
    if (_hasPath) Replan(nav);
    return true;
}

void NavMeshAgent::WriteTransform() {
    transform()->SetPosition(_location.position + glm::vec3(0.0f, _baseOffset, 0.0f));
    // Read back so that FollowMovedTransform compares with what the transform really reports.
    _writtenPosition = transform()->position();
}

void NavMeshAgent::Step(NavigationModule& nav, float dt) {
    if (!nav.Backend().HasMesh()) return;
    if (!_placed || _generation != nav.Generation()) {
        // First step after a scene load, or the mesh changed under the agent.
        if (!Place(nav, _placed ? _location.position : MeshPositionOfTransform())) return;
        if (_hasPath) Replan(nav);
    }
    if (_updatePosition && !FollowMovedTransform(nav)) return;
    // The order matters: Steer sets the velocity that Advance and Face use, and the corners are
    // rebuilt last so the next Steer starts from the new position.
    Steer(dt);
    Advance(nav, dt);
    if (_updateRotation) Face(dt);
    UpdateCorners(nav);
}

void NavMeshAgent::Steer(float dt) {
    glm::vec3 desired(0.0f);
    if (_hasPath && !_corners.empty()) {
        float remaining = remainingDistance();
        // Within the stopping distance the desired velocity stays zero, so the agent slows at its
        // acceleration and keeps its path.
        if (remaining > _stoppingDistance + kArrived) {
            float speed = std::max(_speed, 0.0f);
            // Brake so as to come to rest at the stopping distance.
            if (_autoBraking) speed = std::min(speed, std::sqrt(2.0f * std::max(_acceleration, 0.0f) * (remaining - _stoppingDistance)));
            desired = SafeNormalize(_corners.front() - _location.position) * speed;
        }
    }
    _desiredVelocity = desired;
    if (_isStopped) {
        // Halts at once without braking, though _desiredVelocity still tells where the agent would
        // go.
        _velocity = glm::vec3(0.0f);
        return;
    }
    // The change in velocity is capped per step: acceleration 8 and dt 0.02 allow 0.16, so
    // reaching 3.5 from rest takes about 22 steps.
    _velocity += ClampMagnitude(desired - _velocity, std::max(_acceleration, 0.0f) * dt);
}

void NavMeshAgent::Advance(NavigationModule& nav, float dt) {
    glm::vec3 step = _velocity * dt;
    if (glm::dot(step, step) <= 0.0f) return;
    bool landing = false;
    // Only the last corner is landed on exactly: a step of 0.35 with 0.2 left is cut to the 0.2,
    // where it would otherwise overshoot. Earlier corners may be overrun, as the corners are
    // rebuilt afterwards.
    if (_hasPath && _corners.size() == 1) {
        glm::vec3 toEnd = _corners.front() - _location.position;
        if (glm::length(step) >= glm::length(toEnd)) {
            step = toEnd;
            landing = true;
        }
    }
    _location = nav.Backend().MoveAlongSurface(_location, _location.position + step, nav.Filter(_areaMask), _visited);
    if (_hasPath) MergeCorridor(nav, _visited);
    // The path is kept on arrival, so hasPath() stays true at the goal.
    if (landing) _velocity = glm::vec3(0.0f);
    if (_updatePosition) WriteTransform();
}

void NavMeshAgent::Face(float dt) {
    glm::vec3 heading = Horizontal(_velocity);
    if (glm::length(heading) < kTurnSpeed) return;
    Transform* t = transform();
    glm::vec3 forward = Horizontal(t->forward());
    // Yaw runs from +z toward +x, so facing +x is 90 degrees. A forward pointing straight up or
    // down has no yaw and counts as 0.
    float current = glm::length(forward) > 0.0f ? glm::degrees(std::atan2(forward.x, forward.z)) : 0.0f;
    float target = glm::degrees(std::atan2(heading.x, heading.z));
    float maxTurn = std::max(_angularSpeed, 0.0f) * dt;
    // Wrapping picks the short way round: from 170 to -170 the difference of -340 becomes +20. At
    // 120 degrees per second and dt 0.1 the turn is then held to 12.
    float turn = std::clamp(WrapDegrees(target - current), -maxTurn, maxTurn);
    // Built from yaw alone, so any pitch or roll the object had is lost.
    t->SetRotation(glm::angleAxis(glm::radians(current + turn), glm::vec3(0.0f, 1.0f, 0.0f)));
}

}  // namespace engine
