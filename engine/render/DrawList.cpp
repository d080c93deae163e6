#include "engine/render/DrawList.h"

#include "engine/render/Material.h"

#include <algorithm>

namespace engine {

void DrawList::Clear() {
    opaque.clear();
    transparent.clear();
    debugLines.clear();
}

void DrawList::Add(const DrawItem& item) {
    if (item.material && item.material->transparent()) {
        transparent.push_back(item);
    } else {
        opaque.push_back(item);
    }
}

void DrawList::Sort() {
    // Opaque draws change state as rarely as they can; see-through ones must go far to near.
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.subMesh < b.subMesh;
    });
    std::stable_sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        const int qa = a.material ? a.material->renderQueue() : Material::kTransparentQueue;
        const int qb = b.material ? b.material->renderQueue() : Material::kTransparentQueue;
        if (qa != qb) return qa < qb;
        return a.depth > b.depth;
    });
}

}  // namespace engine
