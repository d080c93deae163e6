#pragma once

#include "engine/navigation/NavMeshHit.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/physics/Bounds.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class NavMeshBackend;

/// Queries of the nav-mesh and its area table. Area n's mask is 1 << n; -1 is every area.
struct NavMesh {
    static constexpr int kAllAreas = -1;

    /// The mesh point nearest to source within maxDistance on an area of the mask.
    static bool SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance, int areaMask);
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
