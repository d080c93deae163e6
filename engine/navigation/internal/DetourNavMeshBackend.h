/*
 * Declares the nav-mesh backend, keeping its state behind a pointer to a type that is only named
 * here, so includers see no Recast or Detour headers. Build, RebuildRegion and Clear are the calls
 * that may change the mesh; the queries are const. Results chain through the signatures: a
 * NavPoint can start FindPath, whose corridor and end are what StraightPath takes to produce
 * corners.
 */
#pragma once

#include "engine/navigation/NavMeshBackend.h"

#include <memory>

namespace engine::internal {

/// The engine's nav-mesh: Recast voxelises the walkable geometry tile by tile, Detour holds
/// the tiles and answers the queries. A region rebuild redoes only the tiles it touches.
class DetourNavMeshBackend : public NavMeshBackend {
public:
    DetourNavMeshBackend();
    // Must be defined where Impl is complete, because destroying the unique_ptr deletes an Impl.
    ~DetourNavMeshBackend() override;

    void Build(const NavMeshBuildInput& input) override;
    void RebuildRegion(const NavMeshBuildInput& input, const Bounds& region) override;
    void Clear() override;
    bool HasMesh() const override;

    NavPoint FindNearest(const glm::vec3& position, const glm::vec3& halfExtents,
                         const NavQueryFilter& filter) const override;
    NavPoint FindNearestWithin(const glm::vec3& position, float maxDistance,
                               const NavQueryFilter& filter) const override;
    bool FindClosestEdge(const NavPoint& from, const NavQueryFilter& filter, NavEdge& edge) const override;
    bool IsValid(NavPolyRef poly) const override;
    int AreaOf(NavPolyRef poly) const override;
    NavPoint MoveAlongSurface(const NavPoint& from, const glm::vec3& to, const NavQueryFilter& filter,
                              std::vector<NavPolyRef>& visited) const override;
    NavMeshPathStatus FindPath(const NavPoint& start, const NavPoint& goal, const NavQueryFilter& filter,
                               std::vector<NavPolyRef>& corridor, glm::vec3& end) const override;
    void StraightPath(const glm::vec3& from, const glm::vec3& end, const std::vector<NavPolyRef>& corridor,
                      std::vector<glm::vec3>& corners) const override;

    int TileCount() const;

private:
    struct Impl;
    // Sole owner of the state, which also makes the backend non-copyable.
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::internal
