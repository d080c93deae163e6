#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveType.h"

namespace engine {

/// The mesh slot of an object, which the MeshRenderer beside it draws: an authored mesh asset
/// ("_mesh": "meshes/Bench"), a built-in shape ("_primitive": "Cube"), or a mesh set by code.
class MeshFilter final : public Component {
public:
    /// The mesh drawn (the built-in shape's shared mesh when no other is set).
    Mesh* mesh() const;
    void SetMesh(Mesh* mesh) { _mesh = mesh; }
    Mesh* sharedMesh() const { return mesh(); }
    void SetSharedMesh(Mesh* mesh) { SetMesh(mesh); }
    PrimitiveType primitive() const { return _primitive; }
    void SetPrimitive(PrimitiveType type) { _primitive = type; }

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_mesh", _mesh);
        f("_primitive", _primitive);
    }

private:
    Ref<Mesh> _mesh;
    PrimitiveType _primitive = PrimitiveType::None;
};

}  // namespace engine
