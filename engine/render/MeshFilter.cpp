/*
 * Chooses the mesh to draw: one that was set wins over the built-in shape, which needs a current
 * RenderModule.
 */
#include "engine/render/MeshFilter.h"

#include "engine/render/RenderModule.h"
#include "engine/serialization/Register.h"

namespace engine {

ENGINE_COMPONENT(MeshFilter);

Mesh* MeshFilter::mesh() const {
    if (Mesh* set = _mesh.Get()) return set;
    if (_primitive == PrimitiveType::None) return nullptr;
    RenderModule* module = RenderModule::Current();
    return module ? module->Primitive(_primitive) : nullptr;
}

}  // namespace engine
