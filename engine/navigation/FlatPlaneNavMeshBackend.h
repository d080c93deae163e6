/*
 * Gives navigation a mesh that exists from construction on and needs no building. The height and
 * optional limits are set in the constructor and only read afterwards, so a query's answer depends
 * on them and its arguments alone, whatever build calls came before.
 */
#pragma once

#include "engine/navigation/NavMeshBackend.h"

#include <optional>

namespace engine {

/// A nav-mesh that is one flat plane of area 0 at a height, endless or limited to a
/// rectangle: paths are straight lines. For unit tests of agents and their users.
class FlatPlaneNavMeshBackend : public NavMeshBackend {
public:
    explicit FlatPlaneNavMeshBackend(float height = 0.0f, std::optional<Bounds> limits = std::nullopt)
        : _height(height), _limits(limits) {}

    // The input is ignored, so sources and carves have no effect on the plane.
    void Build(const NavMeshBuildInput&) override {}
    void RebuildRegion(const NavMeshBuildInput&, const Bounds&) override {}
    void Clear() override {}
    // Stays true even after Clear, so NavMeshAgent places itself as soon as it is enabled.
    bool HasMesh() const override { return true; }

    NavPoint FindNearest(const glm::vec3& position, const glm::vec3& halfExtents,
                         const NavQueryFilter& filter) const override;
    NavPoint FindNearestWithin(const glm::vec3& position, float maxDistance,
                               const NavQueryFilter& filter) const override;
    bool FindClosestEdge(const NavPoint& from, const NavQueryFilter& filter, NavEdge& edge) const override;
    // Refs to the plane do not go stale; 0, the ref for none, fails here.
    bool IsValid(NavPolyRef poly) const override { return poly == kPlane; }
    int AreaOf(NavPolyRef) const override { return 0; }
    NavPoint MoveAlongSurface(const NavPoint& from, const glm::vec3& to, const NavQueryFilter& filter,
                              std::vector<NavPolyRef>& visited) const override;
    NavMeshPathStatus FindPath(const NavPoint& start, const NavPoint& goal, const NavQueryFilter& filter,
                               std::vector<NavPolyRef>& corridor, glm::vec3& end) const override;
    void StraightPath(const glm::vec3& from, const glm::vec3& end, const std::vector<NavPolyRef>& corridor,
                      std::vector<glm::vec3>& corners) const override;

private:
    // Must not be 0, which NavPoint reads as no point.
    static constexpr NavPolyRef kPlane = 1;
    glm::vec3 OnPlane(const glm::vec3& p) const;

    float _height;
    // Empty means an endless plane, which has no edge for FindClosestEdge to find.
    std::optional<Bounds> _limits;
};

}  // namespace engine
