#pragma once

#include "engine/navigation/NavMeshBuildInput.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/physics/Bounds.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

/// A polygon of a nav-mesh; 0 is none. Refs go stale when their part of the mesh is rebuilt.
using NavPolyRef = uint64_t;

/// A point on the mesh and the polygon it lies in.
struct NavPoint {
    glm::vec3 position{0.0f};
    NavPolyRef poly = 0;
    explicit operator bool() const { return poly != 0; }
};

/// The nearest edge of a region of the mesh: the point on it, its normal across the ground
/// (pointing into the region) and how far it lies across the ground.
struct NavEdge {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

/// Which areas a query may use (bit n for area n) and what each costs to cross.
struct NavQueryFilter {
    int areaMask = -1;
    std::array<float, 16> areaCosts{};
};

/// What navigation asks of a nav-mesh. The engine's own backend builds one with Recast and
/// queries it with Detour; unit tests use an endless flat plane.
class NavMeshBackend {
public:
    virtual ~NavMeshBackend() = default;

    /// Replaces the whole mesh with one built from the input.
    virtual void Build(const NavMeshBuildInput& input) = 0;
    /// Rebuilds the parts of the mesh inside the region from the input (all current geometry).
    virtual void RebuildRegion(const NavMeshBuildInput& input, const Bounds& region) = 0;
    virtual void Clear() = 0;
    virtual bool HasMesh() const = 0;

    /// The mesh point nearest to position inside the box of the half extents, or none.
    virtual NavPoint FindNearest(const glm::vec3& position, const glm::vec3& halfExtents,
                                 const NavQueryFilter& filter) const = 0;
    /// The mesh point nearest to position no farther than maxDistance, which may be infinite:
    /// then the whole mesh is searched.
    virtual NavPoint FindNearestWithin(const glm::vec3& position, float maxDistance,
                                       const NavQueryFilter& filter) const = 0;
    /// The edge nearest to `from` (a point on the mesh) of the region of the filter's areas
    /// around it: where the mesh ends or meets an area the filter leaves out. False when the
    /// region has no edge.
    virtual bool FindClosestEdge(const NavPoint& from, const NavQueryFilter& filter, NavEdge& edge) const = 0;
    virtual bool IsValid(NavPolyRef poly) const = 0;
    virtual int AreaOf(NavPolyRef poly) const = 0;
    /// Slides from `from` toward `to`, staying on the mesh; `visited` gets the polygons
    /// crossed, from's first and the returned point's last.
    virtual NavPoint MoveAlongSurface(const NavPoint& from, const glm::vec3& to, const NavQueryFilter& filter,
                                      std::vector<NavPolyRef>& visited) const = 0;
    /// The polygons from start to goal (or to the reachable polygon nearest it); `end` gets
    /// the point the path ends at.
    virtual NavMeshPathStatus FindPath(const NavPoint& start, const NavPoint& goal, const NavQueryFilter& filter,
                                       std::vector<NavPolyRef>& corridor, glm::vec3& end) const = 0;
    /// The corners of the straight path from `from` (in corridor[0]) through the corridor to
    /// `end`, without `from` itself and with `end` last.
    virtual void StraightPath(const glm::vec3& from, const glm::vec3& end, const std::vector<NavPolyRef>& corridor,
                              std::vector<glm::vec3>& corners) const = 0;
};

}  // namespace engine
