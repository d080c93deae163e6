/*
 * Holds triangle geometry and keeps it consistent while callers replace one list at a time.
 * Vertices and triangles guard each other: indices may name only vertices already stored, and a
 * new vertex list must still cover the highest index in use, so vertices are set before triangles,
 * and triangles are cut back before the vertices shrink. The normal, uv, colour and bone-weight
 * setters take a list of whatever length, and OnLoad is where those lengths are compared with the
 * vertex count. Accepted changes end in a version bump.
 */
#include "engine/render/Mesh.h"

#include "engine/Log.h"
#include "engine/json/JsonWriter.h"
#include "engine/serialization/Register.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace engine {

ENGINE_ASSET(Mesh);

// Null leaves the list as it was and logs nothing, while another non-array value is an error that
// also leaves it untouched. Once reading starts the list is replaced, and one bad matrix empties
// it, so bones are never paired with a partly read list.
void ReadField(const nlohmann::json& j, MatrixList& list, ReadContext& ctx, std::string_view field) {
    if (!j.is_array()) {
        if (!j.is_null()) ctx.Error(field, "expected a list of matrices");
        return;
    }
    list.values.clear();
    for (const auto& m : j) {
        if (!m.is_array() || m.size() != 16 || !std::all_of(m.begin(), m.end(), [](const auto& v) { return v.is_number(); })) {
            ctx.Error(field, "expected 16 numbers per matrix, column by column");
            list.values.clear();
            return;
        }
        glm::mat4 value;
        // GLM stores matrices by column, so the numbers go in as they come: 0 to 3 are the first
        // column, and 12 to 14 hold the translation of an affine matrix.
        float* out = glm::value_ptr(value);
        for (size_t i = 0; i < 16; ++i) out[i] = m[i].get<float>();
        list.values.push_back(value);
    }
}

void WriteField(JsonWriter& w, const MatrixList& list) {
    w.BeginArray();
    for (const glm::mat4& m : list.values) {
        w.BeginArray();
        const float* in = glm::value_ptr(m);
        for (size_t i = 0; i < 16; ++i) w.Float(in[i]);
        w.EndArray();
    }
    w.EndArray();
}

Mesh::Mesh() = default;

Mesh::Mesh(std::string name) { SetName(std::move(name)); }

void Mesh::Changed() { ++_version; }

void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _uv.clear();
    _colors.clear();
    _subMeshes.clear();
    _boneWeights.clear();
    _bindposes.values.clear();
    _bounds = Bounds();
    _indexEnd = 0;
    Changed();
}

// Recounts from scratch, since replacing or dropping triangles can lower the result. Indices 0 1 2
// 0 2 3 give 4, and no triangles give 0, which lets a vertex list of any length pass. A negative
// index would wrap round in the cast, so lists must have passed IndicesFit first.
void Mesh::CountIndices() {
    _indexEnd = 0;
    for (const auto& sub : _subMeshes) {
        for (int i : sub) _indexEnd = std::max(_indexEnd, static_cast<size_t>(i) + 1);
    }
}

bool Mesh::IndicesFit(std::span<const int> indices, size_t vertexCount) const {
    return std::all_of(indices.begin(), indices.end(), [&](int i) { return i >= 0 && static_cast<size_t>(i) < vertexCount; });
}

// With triangles using indices 0 to 3, HighestIndex is 4: three vertices are refused and four
// accepted. A refusal leaves the vertices, bounds and version untouched.
void Mesh::SetVertices(std::span<const glm::vec3> vertices) {
    if (vertices.size() < HighestIndex()) {
        Log::Error("Mesh '{}': {} vertices are fewer than its triangles use ({}); set the triangles first or clear the mesh",
                   name(), vertices.size(), HighestIndex());
        return;
    }
    _vertices.assign(vertices.begin(), vertices.end());
    RecalculateBounds();
    Changed();
}

// On success the caller's vector holds the previous vertices, so its storage can be reused without
// copying. On refusal it keeps its own contents, as SetVertices fails the same check and only
// logs.
void Mesh::SwapVertices(std::vector<glm::vec3>& vertices) {
    if (vertices.size() < HighestIndex()) {
        SetVertices(vertices);  // refused, and said why
        return;
    }
    _vertices.swap(vertices);
    RecalculateBounds();
    Changed();
}

// The given box is stored unchecked, which saves the pass over the vertices. It has to enclose
// them, because renderers cull by it.
void Mesh::SwapVertices(std::vector<glm::vec3>& vertices, const Bounds& bounds) {
    if (vertices.size() < HighestIndex()) {
        SetVertices(vertices);  // refused, and said why
        return;
    }
    _vertices.swap(vertices);
    _bounds = bounds;
    Changed();
}

void Mesh::SwapNormals(std::vector<glm::vec3>& normals) {
    _normals.swap(normals);
    Changed();
}

void Mesh::SetNormals(std::span<const glm::vec3> normals) {
    _normals.assign(normals.begin(), normals.end());
    Changed();
}

void Mesh::SetUVs(std::span<const glm::vec2> uv) {
    _uv.assign(uv.begin(), uv.end());
    Changed();
}

void Mesh::SetColors(std::span<const Color> colors) {
    _colors.assign(colors.begin(), colors.end());
    Changed();
}

// A negative count acts as zero. The recount matters when sub-meshes are dropped: the highest
// index may have gone with them, and a shorter vertex list is then acceptable.
void Mesh::SetSubMeshCount(int count) {
    _subMeshes.resize(static_cast<size_t>(std::max(count, 0)));
    CountIndices();
    Changed();
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<int> kNone;
    if (subMesh < 0 || subMesh >= subMeshCount()) return kNone;
    return _subMeshes[static_cast<size_t>(subMesh)];
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (const auto& sub : _subMeshes) all.insert(all.end(), sub.begin(), sub.end());
    return all;
}

// All checks come before the first write, so a refused call changes nothing. Setting sub-mesh 2 on
// a mesh that has one grows the count to three and leaves sub-mesh 1 empty.
bool Mesh::SetTriangles(std::span<const int> indices, int subMesh) {
    if (subMesh < 0) {
        Log::Error("Mesh '{}': no sub-mesh {}", name(), subMesh);
        return false;
    }
    if (indices.size() % 3 != 0) {
        Log::Error("Mesh '{}': {} triangle indices are not a whole number of triangles", name(), indices.size());
        return false;
    }
    if (!IndicesFit(indices, _vertices.size())) {
        Log::Error("Mesh '{}': a triangle names a vertex out of its {} vertices; set the vertices first", name(),
                   _vertices.size());
        return false;
    }
    if (subMesh >= subMeshCount()) _subMeshes.resize(static_cast<size_t>(subMesh) + 1);
    _subMeshes[static_cast<size_t>(subMesh)].assign(indices.begin(), indices.end());
    CountIndices();
    Changed();
    return true;
}

void Mesh::SetBoneWeights(std::span<const BoneWeight> weights) {
    _boneWeights.assign(weights.begin(), weights.end());
    Changed();
}

void Mesh::SetBindposes(std::span<const glm::mat4> bindposes) {
    _bindposes.values.assign(bindposes.begin(), bindposes.end());
    Changed();
}

// Relies on the stored indices fitting the vertices, as it reads them unchecked. Vertices shared
// between triangles are smoothed, while duplicated ones keep a hard edge.
void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> normals(_vertices.size(), glm::vec3(0.0f));
    for (const auto& sub : _subMeshes) {
        for (size_t t = 0; t + 2 < sub.size(); t += 3) {
            const glm::vec3& a = _vertices[static_cast<size_t>(sub[t])];
            const glm::vec3& b = _vertices[static_cast<size_t>(sub[t + 1])];
            const glm::vec3& c = _vertices[static_cast<size_t>(sub[t + 2])];
            // Triangles wound clockwise, seen from the side they face.
            glm::vec3 n = glm::cross(b - a, c - a);
            // The cross product is left unnormalised: its length is twice the triangle's area, so
            // larger faces pull the shared normal further.
            for (size_t k = 0; k < 3; ++k) normals[static_cast<size_t>(sub[t + k])] += n;
        }
    }
    for (glm::vec3& n : normals) {
        float length = glm::length(n);
        // Unused vertices, or ones whose faces cancel out, have no direction to normalise; they
        // get straight up rather than a division by zero.
        n = length > 1e-12f ? n / length : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    _normals = std::move(normals);
    Changed();
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    glm::vec3 lo = _vertices.front(), hi = _vertices.front();
    for (const glm::vec3& v : _vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    _bounds = Bounds::FromMinMax(lo, hi);
}

// Fields fills the lists directly, past the setters' checks, so they are checked here. Triangles
// go first, because CountIndices and RecalculateNormals depend on valid indices.
void Mesh::OnLoad() {
    for (size_t s = 0; s < _subMeshes.size(); ++s) {
        if (_subMeshes[s].size() % 3 != 0 || !IndicesFit(_subMeshes[s], _vertices.size())) {
            Log::Error("Mesh '{}': sub-mesh {} names vertices it does not have, or is not made of whole triangles; it is dropped",
                       Key(), s);
            // Emptied rather than erased, so later sub-meshes keep their numbers and with them
            // their materials.
            _subMeshes[s].clear();
        }
    }
    // An empty list counts as absent, not as a mismatch.
    auto sized = [&](size_t count) { return count == 0 || count == _vertices.size(); };
    if (!sized(_normals.size())) {
        Log::Error("Mesh '{}': {} normals for {} vertices; they are worked out again", Key(), _normals.size(), _vertices.size());
        _normals.clear();
    }
    if (!sized(_uv.size()) || !sized(_colors.size()) || !sized(_boneWeights.size())) {
        Log::Error("Mesh '{}': its uv, colour or bone-weight list does not match its {} vertices; the mismatched ones are dropped",
                   Key(), _vertices.size());
        if (!sized(_uv.size())) _uv.clear();
        if (!sized(_colors.size())) _colors.clear();
        if (!sized(_boneWeights.size())) _boneWeights.clear();
    }
    CountIndices();
    if (_normals.empty() && !_vertices.empty()) RecalculateNormals();
    RecalculateBounds();
    Changed();
}

}  // namespace engine
