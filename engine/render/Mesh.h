#pragma once

#include "engine/content/Asset.h"
#include "engine/core/Color.h"
#include "engine/physics/Bounds.h"
#include "engine/render/BoneWeight.h"
#include "engine/serialization/ReadContext.h"

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

class JsonWriter;

/// Bind poses as content writes them: one list of 16 numbers per bone, column by column.
struct MatrixList {
    std::vector<glm::mat4> values;
};
void ReadField(const nlohmann::json& j, MatrixList& list, ReadContext& ctx, std::string_view field);
void WriteField(JsonWriter& w, const MatrixList& list);

/// Triangles over a vertex list, in sub-meshes (one per material of the renderer that draws
/// it), with normals, texture coordinates, vertex colours and, for skinned parts, bone weights
/// and bind poses. Built at run time (a view cone rebuilt every frame) or read from content
/// (`assets/meshes/<Name>.json` with "vertices", "normals", "uv", "colors", "subMeshes",
/// "boneWeights" and "bindposes"). Vertices come before the triangles that use them: a
/// triangle list naming a vertex that does not exist is refused with a logged error, and so is
/// a vertex list too short for the triangles already set. Every change bumps the version, so
/// the renderer re-uploads a mesh only when it changed.
class Mesh : public Asset {
public:
    Mesh();
    explicit Mesh(std::string name);

    /// Empties the mesh (keeping its name).
    void Clear();

    const std::vector<glm::vec3>& vertices() const { return _vertices; }
    void SetVertices(std::span<const glm::vec3> vertices);
    int vertexCount() const { return static_cast<int>(_vertices.size()); }
    /// Trades the vertex list for the caller's (which gets the old one back to fill next time):
    /// for lists rewritten every frame. The same checks as SetVertices.
    void SwapVertices(std::vector<glm::vec3>& vertices);
    /// The same, with the box around the new vertices already known.
    void SwapVertices(std::vector<glm::vec3>& vertices, const Bounds& bounds);
    const std::vector<glm::vec3>& normals() const { return _normals; }
    void SwapNormals(std::vector<glm::vec3>& normals);
    void SetNormals(std::span<const glm::vec3> normals);
    const std::vector<glm::vec2>& uv() const { return _uv; }
    void SetUVs(std::span<const glm::vec2> uv);
    const std::vector<Color>& colors() const { return _colors; }
    void SetColors(std::span<const Color> colors);

    int subMeshCount() const { return static_cast<int>(_subMeshes.size()); }
    /// Sets the number of sub-meshes; new ones are empty, dropped ones lose their triangles.
    void SetSubMeshCount(int count);
    /// The triangle list of a sub-meshes (empty for one that does not exist).
    const std::vector<int>& GetTriangles(int subMesh = 0) const;
    /// Every sub-mesh's triangles, one after the other.
    std::vector<int> triangles() const;
    /// Sets a sub-mesh's triangles (three indices each); grows the sub-mesh count as needed.
    /// Refused, with a logged error, when the count is not a multiple of 3 or an index is out
    /// of the vertex list.
    bool SetTriangles(std::span<const int> indices, int subMesh = 0);

    const std::vector<BoneWeight>& boneWeights() const { return _boneWeights; }
    void SetBoneWeights(std::span<const BoneWeight> weights);
    /// For each bone, the inverse of its pose relative to the mesh when the mesh was bound.
    const std::vector<glm::mat4>& bindposes() const { return _bindposes.values; }
    void SetBindposes(std::span<const glm::mat4> bindposes);

    /// Smooth normals from the triangles (area-weighted).
    void RecalculateNormals();
    void RecalculateBounds();
    /// The box around the vertices, in the mesh's own space.
    const Bounds& bounds() const { return _bounds; }

    /// Bumped by every change.
    uint64_t version() const { return _version; }

    void OnLoad() override;

    template <class F>
    void Fields(F& f) {
        f("vertices", _vertices);
        f("normals", _normals);
        f("uv", _uv);
        f("colors", _colors);
        f("subMeshes", _subMeshes);
        f("boneWeights", _boneWeights);
        f("bindposes", _bindposes);
    }

private:
    void Changed();
    bool IndicesFit(std::span<const int> indices, size_t vertexCount) const;
    /// One past the highest vertex index the triangles use (kept, so vertex updates stay cheap).
    size_t HighestIndex() const { return _indexEnd; }
    void CountIndices();

    std::vector<glm::vec3> _vertices;
    std::vector<glm::vec3> _normals;
    std::vector<glm::vec2> _uv;
    std::vector<Color> _colors;
    std::vector<std::vector<int>> _subMeshes;
    std::vector<BoneWeight> _boneWeights;
    MatrixList _bindposes;
    Bounds _bounds;
    size_t _indexEnd = 0;
    uint64_t _version = 1;
};

}  // namespace engine
