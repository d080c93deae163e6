/*
 * Holds what renderers have in common: their material slots, their entry in the render module's
 * list, and the hand-over of geometry rebuilt each frame. Slots refer to shared materials until
 * material or materials is called, which swaps in copies that the renderer owns.
 */
#include "engine/render/Renderer.h"

#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderModule.h"

#include <algorithm>

namespace engine {

Renderer::~Renderer() {
    // An index still set means the module lists this renderer, and the list would keep a dangling
    // pointer.
    if (_liveIndex >= 0) {
        if (RenderModule* module = RenderModule::Current()) module->Unregister(*this);
    }
}

Material* Renderer::sharedMaterial() const { return _materials.empty() ? nullptr : _materials.front().Get(); }

void Renderer::SetSharedMaterial(Material* material) {
    if (_materials.empty()) {
        _materials.emplace_back(material);
    } else {
        _materials.front() = material;
    }
}

std::vector<Material*> Renderer::sharedMaterials() const {
    std::vector<Material*> out;
    out.reserve(_materials.size());
    for (const auto& m : _materials) out.push_back(m.Get());
    return out;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    _materials.assign(materials.begin(), materials.end());
}

Material* Renderer::OwnInstance(size_t slot) {
    Material* shared = _materials[slot].Get();
    if (!shared) return nullptr;
    // A slot that already holds one of this renderer's copies is returned as it is, so repeated
    // reads do not copy again. A shared material sitting in two slots gets a separate copy for
    // each.
    bool owned = std::any_of(_instances.begin(), _instances.end(), [&](const auto& m) { return m.get() == shared; });
    if (owned) return shared;
    _instances.push_back(shared->Instantiate());
    _materials[slot] = _instances.back().get();
    return _instances.back().get();
}

Material* Renderer::material() { return _materials.empty() ? nullptr : OwnInstance(0); }

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    out.reserve(_materials.size());
    for (size_t i = 0; i < _materials.size(); ++i) out.push_back(OwnInstance(i));
    return out;
}

Material* Renderer::MaterialFor(int subMesh) const {
    if (_materials.empty()) return nullptr;
    // With two materials, sub-mesh 1 takes slot 1 and sub-mesh 5 also takes slot 1; a negative
    // index counts as 0.
    size_t slot = std::min(static_cast<size_t>(std::max(subMesh, 0)), _materials.size() - 1);
    return _materials[slot].Get();
}

void Renderer::SubmitFrameGeometry(std::unique_ptr<Mesh>& mesh, const char* name, const FrameGeometry& geometry, float depth,
                                   DrawList& list) const {
    if (!mesh) mesh = std::make_unique<Mesh>(name);
    // The mesh object is emptied and refilled on each call. The draw item only points to it, so it
    // has to stay alive and unchanged until the list is drawn.
    mesh->Clear();
    mesh->SetVertices(geometry.vertices);
    mesh->SetColors(geometry.colors);
    mesh->SetUVs(geometry.uv);
    mesh->SetTriangles(geometry.indices);
    DrawItem item;
    item.mesh = mesh.get();
    item.material = sharedMaterial();
    item.twoSided = true;
    item.unlit = true;
    item.depth = depth;
    list.AddTransparent(item);
}

void Renderer::OnEnable() {
    if (RenderModule* module = RenderModule::Current()) module->Register(*this);
}

void Renderer::OnDisable() {
    if (RenderModule* module = RenderModule::Current()) module->Unregister(*this);
}

}  // namespace engine
