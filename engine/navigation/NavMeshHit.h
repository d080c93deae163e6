#pragma once

#include <glm/glm.hpp>

#include <limits>

namespace engine {

/// The result of a nav-mesh point query: where, how far from the asked point, and the area
/// mask of the polygon found (1 << its area).
struct NavMeshHit {
    glm::vec3 position{std::numeric_limits<float>::infinity()};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = std::numeric_limits<float>::infinity();
    int mask = 0;
    bool hit = false;
};

}  // namespace engine
