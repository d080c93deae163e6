#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace engine {

class DrawList;
struct RenderView;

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

private:
    friend class RenderModule;
    Material* OwnInstance(size_t slot);

    std::vector<Ref<Material>> _materials;
    std::vector<std::unique_ptr<Material>> _instances;
    int _liveIndex = -1;
};

}  // namespace engine
