#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class Mesh;
class MeshFilter;

/// Draws the mesh of the MeshFilter on its object at the object's pose, sub-mesh i with
/// material i.
class MeshRenderer final : public Renderer {
public:
    Bounds bounds() const override;
    void Submit(DrawList& list, const RenderView& view) override;

    template <class F>
    void Fields(F& f) {
        Renderer::Fields(f);
    }

private:
    Mesh* DrawnMesh() const;
    mutable Ref<MeshFilter> _filter;
};

}  // namespace engine
