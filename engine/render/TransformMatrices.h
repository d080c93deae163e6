#pragma once

#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class Transform;

/// World matrices of transforms, kept between frames and worked out again only for a transform
/// whose version moved: a rig's 67 bones share their parents' matrices, and the five parts on
/// one rig pose from the same bones.
class TransformMatrices {
public:
    const glm::mat4& LocalToWorld(const Transform& transform);

private:
    struct Entry {
        uint32_t generation = 0;
        uint64_t version = 0;
        glm::mat4 matrix{1.0f};
    };
    std::vector<Entry> _entries;  // by object slot
};

}  // namespace engine
