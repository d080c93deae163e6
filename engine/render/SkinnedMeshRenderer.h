#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skinning.h"

#include <memory>
#include <vector>

namespace engine {

/// Draws a mesh posed by a skeleton: vertex weights name bones by their index in an ordered bone
/// array of transforms, which may hold empty entries (a vertex weighted to one stays where the
/// mesh puts it, relative to this renderer). The pose is worked out on the CPU when a bone, the
/// renderer or the mesh changed since the last time. Content lists the bones by path:
///   {"type": "SkinnedMeshRenderer", "_mesh": "meshes/character/Body",
///    "_bones": ["Armature/Hips", "Armature/Hips/Spine"], "_rootBone": "Armature/Hips", ...}
class SkinnedMeshRenderer final : public Renderer {
public:
    SkinnedMeshRenderer();
    ~SkinnedMeshRenderer() override;

    Mesh* sharedMesh() const { return _mesh.Get(); }
    void SetSharedMesh(Mesh* mesh) { _mesh = mesh; }
    /// The bone array (null where an entry is empty or its transform is gone).
    std::vector<Transform*> bones() const;
    void SetBones(const std::vector<Transform*>& bones);
    int boneCount() const { return static_cast<int>(_bones.size()); }
    Transform* rootBone() const { return _rootBone.Get(); }
    void SetRootBone(Transform* bone) { _rootBone = bone; }

    /// The mesh in its current pose, in world space (null without a mesh).
    const Mesh* SkinnedMesh();

    Bounds bounds() const override;
    void Submit(DrawList& list, const RenderView& view) override;

    template <class F>
    void Fields(F& f) {
        Renderer::Fields(f);
        f("_mesh", _mesh);
        f("_bones", _bones);
        f("_rootBone", _rootBone);
    }

private:
    /// Whether the renderer or a bone moved since the last look (and remembers where they are).
    bool BonesMoved();

    Ref<Mesh> _mesh;
    std::vector<Ref<Transform>> _bones;
    Ref<Transform> _rootBone;

    std::unique_ptr<Mesh> _posed;
    SkinBinding _binding;
    std::vector<glm::mat4> _poses;
    std::vector<glm::vec3> _positions;
    std::vector<glm::vec3> _normals;
    std::vector<uint64_t> _boneVersions;
    uint64_t _meshVersion = 0;
    uint64_t _ownVersion = 0;
    ObjectHandle _posedFrom;
};

}  // namespace engine
