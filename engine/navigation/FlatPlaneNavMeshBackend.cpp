#include "engine/navigation/FlatPlaneNavMeshBackend.h"

#include <algorithm>

namespace engine {

glm::vec3 FlatPlaneNavMeshBackend::OnPlane(const glm::vec3& p) const {
    glm::vec3 q(p.x, _height, p.z);
    if (_limits) {
        q.x = std::clamp(q.x, _limits->min().x, _limits->max().x);
        q.z = std::clamp(q.z, _limits->min().z, _limits->max().z);
    }
    return q;
}

NavPoint FlatPlaneNavMeshBackend::FindNearest(const glm::vec3& position, const glm::vec3& halfExtents,
                                              const NavQueryFilter& filter) const {
    if ((filter.areaMask & 1) == 0) return {};
    glm::vec3 q = OnPlane(position);
    glm::vec3 d = glm::abs(q - position);
    if (d.x > halfExtents.x || d.y > halfExtents.y || d.z > halfExtents.z) return {};
    return {q, kPlane};
}

NavPoint FlatPlaneNavMeshBackend::MoveAlongSurface(const NavPoint& from, const glm::vec3& to, const NavQueryFilter&,
                                                   std::vector<NavPolyRef>& visited) const {
    visited.assign(1, kPlane);
    return from ? NavPoint{OnPlane(to), kPlane} : NavPoint{};
}

NavMeshPathStatus FlatPlaneNavMeshBackend::FindPath(const NavPoint& start, const NavPoint& goal, const NavQueryFilter&,
                                                    std::vector<NavPolyRef>& corridor, glm::vec3& end) const {
    corridor.clear();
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
