#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Material.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {

class DrawList;
class Mesh;
struct RenderView;

/// Triangles made afresh for one frame (a line's ribbon, particles' squares), in world space.
struct FrameGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<Color> colors;
    std::vector<glm::vec2> uv;
    std::vector<int> indices;
};

/// Base of everything that draws a surface into the world: its materials (one per sub-mesh),
/// and the box it covers. A renderer draws while it is enabled on an active object; it is drawn
/// only when a camera sees it. Materials are shared (the authored ones, compared by identity)
/// until material or materials is read: then the renderer takes instances of its own, copied
/// from them, and changes made through those touch no other renderer.
class Renderer : public Component {
public:
    ~Renderer() override;

    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* material);
    std::vector<Material*> sharedMaterials() const;
    void SetSharedMaterials(const std::vector<Material*>& materials);
    /// This renderer's own copy of its first material (made on first use), or null without one.
    Material* material();
    void SetMaterial(Material* material) { SetSharedMaterial(material); }
    /// This renderer's own copies of every material.
    std::vector<Material*> materials();
    void SetMaterials(const std::vector<Material*>& materials) { SetSharedMaterials(materials); }
    /// The material drawn on a sub-mesh: its own slot, else the last one (null without any).
    Material* MaterialFor(int subMesh) const;

    /// The world-space box around what it draws.
    virtual Bounds bounds() const = 0;

    /// Adds what it draws this frame, seen from the view, to the list.
    virtual void Submit(DrawList& list, const RenderView& view) = 0;

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        Component::Fields(f);
        f("_materials", _materials);
    }

protected:
    /// Puts this frame's geometry into a mesh of the renderer's own (made on first use) and
    /// adds it as one unlit, two-sided, see-through draw with the first material.
    void SubmitFrameGeometry(std::unique_ptr<Mesh>& mesh, const char* name, const FrameGeometry& geometry, float depth,
                             DrawList& list) const;

private:
    friend class RenderModule;
    Material* OwnInstance(size_t slot);

    std::vector<Ref<Material>> _materials;
    std::vector<std::unique_ptr<Material>> _instances;
    int _liveIndex = -1;
};

}  // namespace engine
