/*
 * Poses a mesh by its bones on the CPU and submits the result in world space. SkinnedMesh compares
 * the versions of the mesh, the bones and the renderer with those it last saw, and skins again
 * only on a difference. The work that depends on the mesh alone lives in a binding, so a moving
 * skeleton costs one matrix per bone and one pass over the vertices.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderModule.h"
#include "engine/serialization/Register.h"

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
    const bool meshChanged = !_posed || _posedFrom != mesh->Handle() || _meshVersion != mesh->version() ||
                             _binding.boneCount != _bones.size();
    // Called on its own line, not behind a short-circuit: it also records the versions, and
    // skipping it after a mesh change would make the next call pose again for nothing.
    const bool moved = BonesMoved();
    if (!meshChanged && !moved) return _posed.get();
    if (!_posed) _posed = std::make_unique<Mesh>(mesh->name() + " (Posed)");
    if (meshChanged) _binding = SkinBinding::Of(*mesh, _bones.size());
    const glm::mat4 own = RenderModule::WorldMatrix(*transform());
    const auto& bindposes = mesh->bindposes();
    // One more than the bones: the last pose is the renderer's own matrix, used by vertices
    // without a usable bone.
    _poses.resize(_bones.size() + 1);
    for (size_t i = 0; i < _bones.size(); ++i) {
        Transform* bone = _bones[i].Get();
        // The binding has already applied the bind pose to the vertices, so a live bone gives just
        // its world matrix. For an empty entry the inverse cancels that step: own * inverse(bind)
        // * bind * v is own * v.
        if (bone && i < bindposes.size()) {
            _poses[i] = RenderModule::WorldMatrix(*bone);
        } else {
            // An empty entry leaves its vertices where the mesh puts them, on this renderer.
            _poses[i] = i < bindposes.size() ? MultiplyPoses(own, glm::inverse(bindposes[i])) : own;
        }
    }
    _poses.back() = own;
    Bounds box;
    SkinVertices(_binding, _poses, _positions, _normals, box);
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
        // The triangles, colours and texture coordinates copied earlier still fit, so only the
        // positions with their box, and the normals below, are replaced.
        _posed->SwapVertices(_positions, box);
    }
    _posed->SwapNormals(_normals);
    return _posed.get();
}

Bounds SkinnedMeshRenderer::bounds() const {
    // The posed box dates from the last SkinnedMesh call. Until there is one, the mesh's unposed
    // box stands in, carried by this renderer's matrix.
    if (_posed && _posed->vertexCount() > 0) return _posed->bounds();
    Mesh* mesh = _mesh.Get();
    Transform* root = _rootBone.Get() ? _rootBone.Get() : transform();
    if (!mesh) return Bounds(root->position(), glm::vec3(0.0f));
    return TransformBounds(mesh->bounds(), RenderModule::WorldMatrix(*transform()));
}

void SkinnedMeshRenderer::Submit(DrawList& list, const RenderView& view) {
    // Posing comes before culling because the box to test depends on the pose. A second view in
    // the same frame reuses it if nothing moved.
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

