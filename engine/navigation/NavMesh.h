#pragma once

#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/physics/Bounds.h"

#include <glm/glm.hpp>

#include <limits>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class NavMeshBackend;

/// Queries of the nav-mesh and its area table. Area n's mask is 1 << n; -1 is every area.
struct NavMesh {
    static constexpr int kAllAreas = -1;
    /// A search distance with no limit: the whole mesh is searched.
    static constexpr float kNoDistanceLimit = std::numeric_limits<float>::infinity();

    /// The mesh point nearest to source within maxDistance on an area of the mask; with
    /// kNoDistanceLimit the nearest anywhere on the mesh.
    static bool SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance, int areaMask);
    /// The nearest edge of the mask's areas to source: where the mesh ends or meets an area
    /// outside the mask, searched from the mesh point of the mask nearest to source, however
    /// far. The hit holds the point on the edge, its normal across the ground (into the
    /// region), the distance to it across the ground and the mask of the area searched from.
    static bool FindClosestEdge(const glm::vec3& source, NavMeshHit& hit, int areaMask);
    /// A path from source to target over the areas of the mask (false when there is none).
    static bool CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask, NavMeshPath& path);

    /// The area of that name, or -1.
    static int GetAreaFromName(std::string_view name);
    static void SetAreaName(int area, std::string name);
    static float GetAreaCost(int area);
    static void SetAreaCost(int area, float cost);

    /// Builds the whole mesh now from every enabled walkable surface and carving obstacle.
    static void Build();
    /// Rebuilds the mesh inside the region (new track sections, moved obstacles).
    static void RebuildRegion(const Bounds& region);
    /// Replaces the mesh behind the queries (unit tests use FlatPlaneNavMeshBackend).
    static void SetBackend(std::unique_ptr<NavMeshBackend> backend);
};

}  // namespace engine
