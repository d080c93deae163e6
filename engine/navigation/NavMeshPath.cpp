/*
 * Measures a path by summing its straight segments.
 */
#include "engine/navigation/NavMeshPath.h"

namespace engine {

float NavMeshPath::Length() const {
    float length = 0.0f;
    // Starting at 1 leaves fewer than two corners at 0.
    for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

}  // namespace engine
