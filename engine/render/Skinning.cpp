/*
 * Moves vertices and normals by weighted bone poses, several floats at a time. SkinBinding::Of
 * does the part that stays fixed while bones move: it carries each vertex into its bones' spaces,
 * scales it by the weights and packs the results into one flat array. SkinVertices then needs only
 * a sum of pose times influence per vertex, and gathers the bounding box in the same pass. Both
 * sides agree that slot boneCount, one past the bones, is the fallback pose.
 */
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
        // glm stores a matrix as 16 consecutive floats, column after column, so a plain copy fills
        // the four registers.
        std::memcpy(pose.column, &matrix[0][0], sizeof pose.column);
        return pose;
    }
};

// The comparison selects lane by lane, so x, y and z each keep their own minimum.
Lanes Min(const Lanes& a, const Lanes& b) { return a < b ? a : b; }
Lanes Max(const Lanes& a, const Lanes& b) { return a > b ? a : b; }

}  // namespace

glm::mat4 MultiplyPoses(const glm::mat4& a, const glm::mat4& b) {
    const Pose left = Pose::From(a);
    glm::mat4 out;
    for (int c = 0; c < 4; ++c) {
        // Column c of a * b is a's columns weighted by the four numbers in b's column c.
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
    // Normals that do not match the vertices in number are ignored, and skinning then returns
    // none.
    binding.hasNormals = normals.size() == vertices.size();
    binding.first.reserve(vertices.size() + 1);
    binding.influences.reserve(vertices.size() * 2);
    for (size_t v = 0; v < vertices.size(); ++v) {
        // Vertex v owns the influences from first[v] up to first[v + 1]: vertices with 2, 1 and 3
        // influences give 0, 2, 3, 6. The entry pushed after the loop closes the last range.
        binding.first.push_back(static_cast<uint32_t>(binding.influences.size()));
        const glm::vec3 normal = binding.hasNormals ? normals[v] : glm::vec3(0.0f);
        float total = 0.0f;
        if (v < weights.size()) {
            for (size_t k = 0; k < 4; ++k) {
                const float weight = weights[v].weights[k];
                const int bone = weights[v].bones[k];
                // Written as a negated test so that a NaN weight is skipped too. Weights are not
                // rescaled here, so they are expected to add up to 1.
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
        // A vertex with no usable weight follows the fallback pose in full, from its place in the
        // mesh.
        if (total <= 0.0f) binding.influences.push_back({vertices[v], 1.0f, normal, static_cast<uint32_t>(boneCount)});
    }
    binding.first.push_back(static_cast<uint32_t>(binding.influences.size()));
    return binding;
}

namespace {

// Eight lanes: a vertex's position in the low four and its normal in the high four, so one
// product serves both (one instruction each where the processor has AVX, two otherwise).
typedef float Wide __attribute__((vector_size(32)));

struct WidePose {
    Wide column[4];  // the fourth (translation) moves the position only
};

// Built once for AVX2 and once for the baseline, with the choice made at run time. The restrict
// pointers promise that the output arrays overlap no input.
__attribute__((target_clones("avx2", "default"))) void SkinLoop(const WidePose* __restrict pose,
                                                               const BoneInfluence* __restrict influence,
                                                               const uint32_t* __restrict first, size_t count,
                                                               glm::vec3* __restrict out, glm::vec3* __restrict outN,
                                                               Lanes& lo, Lanes& hi) {
    // Influences are copied whole into a register, so the order of the fields matters as much as
    // the size checked here.
    static_assert(sizeof(BoneInfluence) == sizeof(Wide));
    for (size_t v = 0; v < count; ++v) {
        Wide sum = {0, 0, 0, 0, 0, 0, 0, 0};
        for (uint32_t i = first[v], end = first[v + 1]; i < end; ++i) {
            Wide f;
            std::memcpy(&f, &influence[i], sizeof f);  // point x y z, weight, normal x y z, bone
            const WidePose& s = pose[influence[i].bone];
            // Points and normals were scaled by weight beforehand, so the translation column takes
            // the bare weight. A point at x = 1, half on a bone moved by 5 and half on an unmoved
            // one, gives (0.5 + 2.5) + 0.5 = 3.5, midway between 6 and 1.
            sum += s.column[0] * __builtin_shufflevector(f, f, 0, 0, 0, 0, 4, 4, 4, 4) +
                   s.column[1] * __builtin_shufflevector(f, f, 1, 1, 1, 1, 5, 5, 5, 5) +
                   s.column[2] * __builtin_shufflevector(f, f, 2, 2, 2, 2, 6, 6, 6, 6) +
                   s.column[3] * __builtin_shufflevector(f, f, 3, 3, 3, 3, 3, 3, 3, 3);
        }
        const Lanes p = {sum[0], sum[1], sum[2], 0.0f};
        lo = Min(lo, p);
        hi = Max(hi, p);
        out[v] = {sum[0], sum[1], sum[2]};
        if (outN) outN[v] = {sum[4], sum[5], sum[6]};
    }
}

}  // namespace

void SkinVertices(const SkinBinding& binding, std::span<const glm::mat4> poses, std::vector<glm::vec3>& outPositions,
                  std::vector<glm::vec3>& outNormals, Bounds& bounds) {
    const size_t count = binding.first.empty() ? 0 : binding.first.size() - 1;
    outPositions.resize(count);
    outNormals.resize(binding.hasNormals ? count : 0);
    // Slots run up to boneCount, so fewer than boneCount + 1 poses would let the loop read past
    // the end.
    if (count == 0 || poses.size() < binding.boneCount + 1) {
        bounds = Bounds();
        return;
    }
    // Kept between calls to avoid allocating each time, and one per thread so that parallel calls
    // do not share it.
    thread_local std::vector<WidePose> scratch;
    scratch.resize(poses.size());
    for (size_t b = 0; b < poses.size(); ++b) {
        const glm::mat4& m = poses[b];
        for (int c = 0; c < 4; ++c) {
            // Zero for the translation column, since a normal turns with the bone but does not
            // shift.
            const float normalSide = c < 3 ? 1.0f : 0.0f;
            scratch[b].column[c] = Wide{m[c][0], m[c][1], m[c][2], m[c][3], m[c][0] * normalSide, m[c][1] * normalSide,
                                        m[c][2] * normalSide, 0.0f};
        }
    }
    // Starts inside out, so the first vertex replaces both ends.
    Lanes lo = {1e30f, 1e30f, 1e30f, 0}, hi = {-1e30f, -1e30f, -1e30f, 0};
    SkinLoop(scratch.data(), binding.influences.data(), binding.first.data(), count, outPositions.data(),
             binding.hasNormals ? outNormals.data() : nullptr, lo, hi);
    bounds = Bounds::FromMinMax({lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]});
}

}  // namespace engine
