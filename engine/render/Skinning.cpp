#include "engine/render/Skinning.h"

#include "engine/render/Mesh.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Four floats the compiler keeps in one vector register (SSE on x86-64, NEON on ARM).
typedef float Lanes __attribute__((vector_size(16)));

/// A pose as its four columns.
struct Pose {
    Lanes column[4];

    static Pose From(const glm::mat4& matrix) {
        Pose pose;
        std::memcpy(pose.column, &matrix[0][0], sizeof pose.column);
        return pose;
    }
};

Lanes Min(const Lanes& a, const Lanes& b) { return a < b ? a : b; }
Lanes Max(const Lanes& a, const Lanes& b) { return a > b ? a : b; }

void Store(const Lanes& lanes, glm::vec3& out) {
    out.x = lanes[0];
    out.y = lanes[1];
    out.z = lanes[2];
}

}  // namespace

glm::mat4 MultiplyPoses(const glm::mat4& a, const glm::mat4& b) {
    const Pose left = Pose::From(a);
    glm::mat4 out;
    for (int c = 0; c < 4; ++c) {
        const Lanes column =
            left.column[0] * b[c][0] + left.column[1] * b[c][1] + left.column[2] * b[c][2] + left.column[3] * b[c][3];
        std::memcpy(&out[c][0], &column, sizeof column);
    }
    return out;
}

SkinBinding SkinBinding::Of(const Mesh& mesh, size_t boneCount) {
    SkinBinding binding;
    binding.boneCount = boneCount;
    const auto& vertices = mesh.vertices();
    const auto& normals = mesh.normals();
    const auto& weights = mesh.boneWeights();
    const auto& bindposes = mesh.bindposes();
    binding.hasNormals = normals.size() == vertices.size();
    binding.first.reserve(vertices.size() + 1);
    binding.influences.reserve(vertices.size() * 2);
    for (size_t v = 0; v < vertices.size(); ++v) {
        binding.first.push_back(static_cast<uint32_t>(binding.influences.size()));
        const glm::vec3 normal = binding.hasNormals ? normals[v] : glm::vec3(0.0f);
        float total = 0.0f;
        if (v < weights.size()) {
            for (size_t k = 0; k < 4; ++k) {
                const float weight = weights[v].weights[k];
                const int bone = weights[v].bones[k];
                if (!(weight > 0.0f) || bone < 0) continue;
                const auto index = static_cast<size_t>(bone);
                // Past the array the fallback pulls the vertex as it stands in the mesh.
                const glm::mat4 bind = index < boneCount && index < bindposes.size() ? bindposes[index] : glm::mat4(1.0f);
                const uint32_t slot = static_cast<uint32_t>(index < boneCount ? index : boneCount);
                binding.influences.push_back({glm::vec3(bind * glm::vec4(vertices[v], 1.0f)) * weight, weight,
                                              glm::mat3(bind) * normal * weight, slot});
                total += weight;
            }
        }
        if (total <= 0.0f) binding.influences.push_back({vertices[v], 1.0f, normal, static_cast<uint32_t>(boneCount)});
    }
    binding.first.push_back(static_cast<uint32_t>(binding.influences.size()));
    return binding;
}

void SkinVertices(const SkinBinding& binding, std::span<const glm::mat4> poses, std::vector<glm::vec3>& outPositions,
                  std::vector<glm::vec3>& outNormals, Bounds& bounds) {
    const size_t count = binding.first.empty() ? 0 : binding.first.size() - 1;
    outPositions.resize(count);
    outNormals.resize(binding.hasNormals ? count : 0);
    if (count == 0 || poses.size() < binding.boneCount + 1) {
        bounds = Bounds();
        return;
    }
    thread_local std::vector<Pose> scratch;
    scratch.resize(poses.size());
    for (size_t b = 0; b < poses.size(); ++b) scratch[b] = Pose::From(poses[b]);
    // Plain pointers, so the loop does not reload what the vectors hold on every store.
    const Pose* __restrict pose = scratch.data();
    const BoneInfluence* __restrict influence = binding.influences.data();
    const uint32_t* __restrict first = binding.first.data();
    glm::vec3* __restrict out = outPositions.data();
    glm::vec3* __restrict outN = binding.hasNormals ? outNormals.data() : nullptr;
    Lanes lo = {1e30f, 1e30f, 1e30f, 0}, hi = {-1e30f, -1e30f, -1e30f, 0};
    for (size_t v = 0; v < count; ++v) {
        Lanes p = {0, 0, 0, 0}, n = p;
        for (uint32_t i = first[v], end = first[v + 1]; i < end; ++i) {
            const BoneInfluence& f = influence[i];
            const Pose& s = pose[f.bone];
            p += s.column[0] * f.point.x + s.column[1] * f.point.y + s.column[2] * f.point.z + s.column[3] * f.weight;
            n += s.column[0] * f.normal.x + s.column[1] * f.normal.y + s.column[2] * f.normal.z;
        }
        lo = Min(lo, p);
        hi = Max(hi, p);
        Store(p, out[v]);
        if (outN) Store(n, outN[v]);
    }
    bounds = Bounds::FromMinMax({lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]});
}

}  // namespace engine
