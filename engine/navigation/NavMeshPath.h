#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace engine {

/// Complete: the path reaches the target. Partial: it ends at the reachable point nearest to
/// the target. Invalid: no path.
enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

/// A path as straight-line corners, the start point first.
struct NavMeshPath {
    std::vector<glm::vec3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void ClearCorners() { corners.clear(); }
    float Length() const;
};

}  // namespace engine
