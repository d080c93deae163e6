/*
 * Turns an object's mesh into draw items, one per sub-mesh, when its world box is in view. The
 * MeshFilter is looked up on the same object and remembered, and the search is repeated while the
 * reference is empty.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderModule.h"
#include "engine/serialization/Register.h"

namespace engine {

ENGINE_COMPONENT(MeshRenderer);

Mesh* MeshRenderer::DrawnMesh() const {
    MeshFilter* filter = _filter.Get();
    if (!filter) {
        filter = gameObject()->GetComponent<MeshFilter>();
        _filter = filter;
    }
    return filter ? filter->mesh() : nullptr;
}

// Without a mesh this is a box of no size at the object's position.
Bounds MeshRenderer::bounds() const {
    Mesh* mesh = DrawnMesh();
    if (!mesh) return Bounds(transform()->position(), glm::vec3(0.0f));
    return TransformBounds(mesh->bounds(), RenderModule::WorldMatrix(*transform()));
}

void MeshRenderer::Submit(DrawList& list, const RenderView& view) {
    Mesh* mesh = DrawnMesh();
    if (!mesh || mesh->vertexCount() == 0) return;
    const glm::mat4 model = RenderModule::WorldMatrix(*transform());
    const Bounds world = TransformBounds(mesh->bounds(), model);
    if (!view.Sees(world)) return;
    DrawItem item;
    item.mesh = mesh;
    item.model = model;
    // All sub-meshes share one depth, taken from the centre of the whole mesh's world box.
    item.depth = view.Depth(world.center);
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        item.subMesh = s;
        item.material = MaterialFor(s);
        list.Add(item);
    }
}

}  // namespace engine
