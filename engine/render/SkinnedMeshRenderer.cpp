#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/Skinning.h"
#include "engine/serialization/TypeRegistry.h"

namespace engine {

ENGINE_COMPONENT(SkinnedMeshRenderer);

SkinnedMeshRenderer::SkinnedMeshRenderer() = default;

SkinnedMeshRenderer::~SkinnedMeshRenderer() = default;

std::vector<Transform*> SkinnedMeshRenderer::bones() const {
    std::vector<Transform*> out;
    out.reserve(_bones.size());
    for (const auto& b : _bones) out.push_back(b.Get());
    return out;
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) {
    _bones.assign(bones.begin(), bones.end());
    _boneVersions.clear();  // a new array poses again
}

bool SkinnedMeshRenderer::BonesMoved() {
    bool moved = _ownVersion != transform()->Version() || _boneVersions.size() != _bones.size();
    _ownVersion = transform()->Version();
    if (_boneVersions.size() != _bones.size()) _boneVersions.assign(_bones.size(), 0);
    for (size_t i = 0; i < _bones.size(); ++i) {
        Transform* bone = _bones[i].Get();
        // An entry that empties counts as a move, so 0 never matches a live bone's version.
        uint64_t version = bone ? bone->Version() + 1 : 0;
        if (_boneVersions[i] != version) {
            _boneVersions[i] = version;
            moved = true;
        }
    }
    return moved;
}

const Mesh* SkinnedMeshRenderer::SkinnedMesh() {
    Mesh* mesh = _mesh.Get();
    if (!mesh) return nullptr;
    const bool meshChanged = !_posed || _posedFrom != mesh->Handle() || _meshVersion != mesh->version();
    const bool moved = BonesMoved();
    if (!meshChanged && !moved) return _posed.get();
    if (!_posed) _posed = std::make_unique<Mesh>(mesh->name() + " (Posed)");
    const glm::mat4 own = transform()->localToWorldMatrix();
    const auto& bindposes = mesh->bindposes();
    _skin.resize(_bones.size());
    for (size_t i = 0; i < _bones.size(); ++i) {
        Transform* bone = _bones[i].Get();
        _skin[i] = bone && i < bindposes.size() ? bone->localToWorldMatrix() * bindposes[i] : own;
    }
    SkinVertices(mesh->vertices(), mesh->normals(), mesh->boneWeights(), _skin, own, _positions, _normals);
    if (meshChanged) {
        // Only the pose moves from frame to frame; the rest is copied when the mesh changes.
        _posed->Clear();
        _posed->SetVertices(_positions);
        _posed->SetUVs(mesh->uv());
        _posed->SetColors(mesh->colors());
        for (int s = 0; s < mesh->subMeshCount(); ++s) _posed->SetTriangles(mesh->GetTriangles(s), s);
        _posedFrom = mesh->Handle();
        _meshVersion = mesh->version();
    } else {
        _posed->SetVertices(_positions);
    }
    _posed->SetNormals(_normals);
    return _posed.get();
}

Bounds SkinnedMeshRenderer::bounds() const {
    if (_posed && _posed->vertexCount() > 0) return _posed->bounds();
    Mesh* mesh = _mesh.Get();
    Transform* root = _rootBone.Get() ? _rootBone.Get() : transform();
    if (!mesh) return Bounds(root->position(), glm::vec3(0.0f));
    return TransformBounds(mesh->bounds(), transform()->localToWorldMatrix());
}

void SkinnedMeshRenderer::Submit(DrawList& list, const RenderView& view) {
    const Mesh* posed = SkinnedMesh();
    if (!posed || posed->vertexCount() == 0) return;
    if (!view.Sees(posed->bounds())) return;
    DrawItem item;
    item.mesh = posed;
    item.depth = view.Depth(posed->bounds().center);
    for (int s = 0; s < posed->subMeshCount(); ++s) {
        item.subMesh = s;
        item.material = MaterialFor(s);
        list.Add(item);
    }
}

}  // namespace engine

