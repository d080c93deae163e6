#pragma once

#include "engine/physics/Bounds.h"
#include "engine/render/BoneWeight.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Mesh;

/// a times b, four lanes at a time (the renderer multiplies thousands of poses a frame).
glm::mat4 MultiplyPoses(const glm::mat4& a, const glm::mat4& b);

/// One bone's pull on one vertex, worked out once per mesh: the vertex and its normal carried
/// into the bone's space at bind time, times the weight.
struct BoneInfluence {
    glm::vec3 point{0.0f};
    float weight = 0.0f;
    glm::vec3 normal{0.0f};
    uint32_t bone = 0;
};

/// A mesh bound for skinning against a bone array of a given length: each vertex's influences
/// (those of vertex v are first[v] .. first[v + 1]). A vertex with no weight, or weighted to a
/// bone past the array, is pulled only by the fallback, slot boneCount.
struct SkinBinding {
    std::vector<uint32_t> first;
    std::vector<BoneInfluence> influences;
    size_t boneCount = 0;
    bool hasNormals = false;

    static SkinBinding Of(const Mesh& mesh, size_t boneCount);
};

/// Linear blend skinning on the CPU: each vertex (and normal) is the weighted sum of its bones'
/// current poses applied to it in their bind spaces. poses holds boneCount + 1 world matrices,
/// the fallback last. The outputs are resized to the vertex count (normals left unnormalised:
/// shaders normalise); bounds receives the box around the result.
void SkinVertices(const SkinBinding& binding, std::span<const glm::mat4> poses, std::vector<glm::vec3>& outPositions,
                  std::vector<glm::vec3>& outNormals, Bounds& bounds);

}  // namespace engine
