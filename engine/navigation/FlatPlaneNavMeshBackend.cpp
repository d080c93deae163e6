/*
 * Answers nav-mesh queries with plain arithmetic on one horizontal plane. Points are projected by
 * OnPlane, which also clamps them to the rectangle when there is one, and come back carrying the
 * single polygon ref kPlane. A path is therefore a corridor of that one polygon, and its straight
 * path has one corner, the end.
 */
#include "engine/navigation/FlatPlaneNavMeshBackend.h"

#include <algorithm>
#include <iterator>

namespace engine {

glm::vec3 FlatPlaneNavMeshBackend::OnPlane(const glm::vec3& p) const {
    glm::vec3 q(p.x, _height, p.z);
    // Only x and z of the limits count; their y range is ignored. std::clamp needs min no greater
    // than max on both axes.
    if (_limits) {
        q.x = std::clamp(q.x, _limits->min().x, _limits->max().x);
        q.z = std::clamp(q.z, _limits->min().z, _limits->max().z);
    }
    return q;
}

NavPoint FlatPlaneNavMeshBackend::FindNearest(const glm::vec3& position, const glm::vec3& halfExtents,
                                              const NavQueryFilter& filter) const {
    // Bit 0 stands for area 0, the plane's only area: a mask of 6 finds nothing, while -1 matches.
    if ((filter.areaMask & 1) == 0) return {};
    glm::vec3 q = OnPlane(position);
    glm::vec3 d = glm::abs(q - position);
    // Each axis is tested on its own, so the reach is a box: with height 0, a position at y 3 and
    // half extents of 2 give d.y = 3 and no point.
    if (d.x > halfExtents.x || d.y > halfExtents.y || d.z > halfExtents.z) return {};
    return {q, kPlane};
}

NavPoint FlatPlaneNavMeshBackend::FindNearestWithin(const glm::vec3& position, float maxDistance,
                                                    const NavQueryFilter& filter) const {
    if ((filter.areaMask & 1) == 0) return {};
    glm::vec3 q = OnPlane(position);
    // The negated test also turns away a NaN distance; an infinite maxDistance accepts a point at
    // any finite distance.
    if (!(glm::distance(q, position) <= maxDistance)) return {};
    return {q, kPlane};
}

bool FlatPlaneNavMeshBackend::FindClosestEdge(const NavPoint& from, const NavQueryFilter& filter, NavEdge& edge) const {
    if (!_limits || !from || (filter.areaMask & 1) == 0) return false;
    const glm::vec3 p = OnPlane(from.position);
    const glm::vec3 lo = _limits->min(), hi = _limits->max();
    // The four sides as (distance, point on it, inward normal).
    const NavEdge sides[] = {{{lo.x, _height, p.z}, {1, 0, 0}, p.x - lo.x},
                             {{hi.x, _height, p.z}, {-1, 0, 0}, hi.x - p.x},
                             {{p.x, _height, lo.z}, {0, 0, 1}, p.z - lo.z},
                             {{p.x, _height, hi.z}, {0, 0, -1}, hi.z - p.z}};
    // With x and z both limited to 0..10 and p at (2, 5), the distances are 2, 8, 5 and 5, so the
    // low x side wins with normal (1, 0, 0). On a tie the earlier side in the array is taken.
    edge = *std::min_element(std::begin(sides), std::end(sides),
                             [](const NavEdge& a, const NavEdge& b) { return a.distance < b.distance; });
    return true;
}

NavPoint FlatPlaneNavMeshBackend::MoveAlongSurface(const NavPoint& from, const glm::vec3& to, const NavQueryFilter&,
                                                   std::vector<NavPolyRef>& visited) const {
    // Filled even when `from` is none, so the result has to be judged by the returned point.
    visited.assign(1, kPlane);
    return from ? NavPoint{OnPlane(to), kPlane} : NavPoint{};
}

NavMeshPathStatus FlatPlaneNavMeshBackend::FindPath(const NavPoint& start, const NavPoint& goal, const NavQueryFilter&,
                                                    std::vector<NavPolyRef>& corridor, glm::vec3& end) const {
    corridor.clear();
    // `end` is left untouched on this return.
    if (!start || !goal) return NavMeshPathStatus::PathInvalid;
    corridor.push_back(kPlane);
    end = goal.position;
    return NavMeshPathStatus::PathComplete;
}

void FlatPlaneNavMeshBackend::StraightPath(const glm::vec3&, const glm::vec3& end,
                                           const std::vector<NavPolyRef>& corridor,
                                           std::vector<glm::vec3>& corners) const {
    corners.clear();
    if (!corridor.empty()) corners.push_back(end);
}

}  // namespace engine
