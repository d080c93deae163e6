#pragma once

#include "engine/physics/Bounds.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

/// How the nav-mesh is voxelised: the agent it is built for, and the cell sizes.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;   // highest step an agent walks up
    float agentSlope = 45.0f;  // steepest walkable slope, degrees
    float cellSize = 0.2f;     // horizontal voxel size
    float cellHeight = 0.1f;   // vertical voxel size
    int tileSize = 64;         // cells along a tile's side; a region rebuild redoes whole tiles

    bool operator==(const NavMeshBuildSettings&) const = default;
};

/// Walkable (or blocking) geometry in world space, with the area its top surfaces get.
struct NavMeshSource {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;  // three a triangle
    int area = 0;
    Bounds bounds;
};

/// A volume cut out of the mesh: a convex footprint on the ground, from minY to maxY.
struct NavMeshCarve {
    std::vector<glm::vec3> footprint;  // convex, in order around it
    float minY = 0.0f;
    float maxY = 0.0f;
    Bounds bounds;
};

/// Everything a build needs.
struct NavMeshBuildInput {
    std::vector<NavMeshSource> sources;
    std::vector<NavMeshCarve> carves;
    NavMeshBuildSettings settings;
};

}  // namespace engine
