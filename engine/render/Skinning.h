#pragma once

#include "engine/render/BoneWeight.h"

#include <glm/glm.hpp>

#include <span>
#include <vector>

namespace engine {

/// Linear blend skinning on the CPU: each vertex (and normal) carried by the weighted sum of
/// its bones' skin matrices (a bone's pose times its bind pose). A vertex without weight, or
/// weighted to a bone index past the matrices, takes the fallback matrix instead. The outputs
/// are resized to the vertex count; normals are left unnormalised (shaders normalise).
void SkinVertices(std::span<const glm::vec3> positions, std::span<const glm::vec3> normals,
                  std::span<const BoneWeight> weights, std::span<const glm::mat4> skin, const glm::mat4& fallback,
                  std::vector<glm::vec3>& outPositions, std::vector<glm::vec3>& outNormals);

}  // namespace engine
