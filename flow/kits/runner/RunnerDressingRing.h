#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace game {

/// The set dressing beside a runner track (shelves, fences): each piece stands twice, as
/// placed and mirrored, and the oldest piece moves to the front as the track is recycled, so
/// the same few pieces ring along with the runner.
class RunnerDressingRing {
public:
    /// The pieces, oldest first (each the placed copy, with its mirrored copy as a child).
    const std::vector<engine::Ref<engine::Transform>>& Pieces() const { return _pieces; }

    /// Places a piece drawn uniformly from the prefabs at the position, with its mirror, and
    /// appends it. Null (logged) for an empty list or a prefab that cannot be made.
    engine::Transform* AddRandom(const std::vector<std::string>& prefabs, const glm::vec3& at);
    /// Moves the oldest piece to the position and makes it the newest; null when there is none.
    engine::Transform* MoveOldestTo(const glm::vec3& at);
    /// Destroys every piece.
    void Clear();

private:
    std::vector<engine::Ref<engine::Transform>> _pieces;
};

}  // namespace game
