/*
 * Works out a transform's world matrix by recursion up its parents and keeps it in a table indexed
 * by object slot. An entry is used again while both generation and version match.
 */
#include "engine/render/TransformMatrices.h"

#include "engine/core/Transform.h"
#include "engine/render/Skinning.h"

#include <glm/gtc/quaternion.hpp>

namespace engine {

// The reference points into the table, so a later call that grows the table leaves it dangling:
// copy the matrix to keep it.
const glm::mat4& TransformMatrices::LocalToWorld(const Transform& transform) {
    const ObjectHandle handle = transform.Handle();
    if (handle.index < _entries.size()) {
        const Entry& kept = _entries[handle.index];
        // The generation tells apart two objects that held the same slot one after the other.
        if (kept.generation == handle.generation && kept.version == transform.Version()) return kept.matrix;
    }
    // The parent first: it may grow the table.
    const glm::mat4 parent = transform.parent() ? LocalToWorld(*transform.parent()) : glm::mat4(1.0f);
    if (handle.index >= _entries.size()) _entries.resize(static_cast<size_t>(handle.index) + 1);
    Entry& entry = _entries[handle.index];
    entry.generation = handle.generation;
    entry.version = transform.Version();
    // Translation, rotation and scale laid straight into one matrix, then one product.
    glm::mat4 local = glm::mat4_cast(transform.localRotation());
    const glm::vec3& scale = transform.localScale();
    // Scaling the rotation's columns equals rotation times scale: the scale acts first, along the
    // object's own axes.
    local[0] *= scale.x;
    local[1] *= scale.y;
    local[2] *= scale.z;
    local[3] = glm::vec4(transform.localPosition(), 1.0f);
    entry.matrix = transform.parent() ? MultiplyPoses(parent, local) : local;
    return entry.matrix;
}

}  // namespace engine
