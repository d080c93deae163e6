#include "engine/render/Skinning.h"

namespace engine {

void SkinVertices(std::span<const glm::vec3> positions, std::span<const glm::vec3> normals,
                  std::span<const BoneWeight> weights, std::span<const glm::mat4> skin, const glm::mat4& fallback,
                  std::vector<glm::vec3>& outPositions, std::vector<glm::vec3>& outNormals) {
    const size_t count = positions.size();
    const bool hasNormals = normals.size() == count;
    outPositions.resize(count);
    outNormals.resize(hasNormals ? count : 0);
    const size_t boneCount = skin.size();
    for (size_t v = 0; v < count; ++v) {
        glm::mat4 m(0.0f);
        float total = 0.0f;
        if (v < weights.size()) {
            const BoneWeight& w = weights[v];
            for (int k = 0; k < 4; ++k) {
                const float weight = w.weights[static_cast<size_t>(k)];
                const int bone = w.bones[static_cast<size_t>(k)];
                if (weight <= 0.0f) continue;
                const glm::mat4& s = bone >= 0 && static_cast<size_t>(bone) < boneCount ? skin[static_cast<size_t>(bone)] : fallback;
                m[0] += s[0] * weight;
                m[1] += s[1] * weight;
                m[2] += s[2] * weight;
                m[3] += s[3] * weight;
                total += weight;
            }
        }
        if (total <= 0.0f) m = fallback;
        const glm::vec3& p = positions[v];
        outPositions[v] = glm::vec3(m[0]) * p.x + glm::vec3(m[1]) * p.y + glm::vec3(m[2]) * p.z + glm::vec3(m[3]);
        if (hasNormals) {
            const glm::vec3& n = normals[v];
            outNormals[v] = glm::vec3(m[0]) * n.x + glm::vec3(m[1]) * n.y + glm::vec3(m[2]) * n.z;
        }
    }
}

}  // namespace engine
