#include "engine/render/DrawList.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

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
    // Opaque draws change state as rarely as they can: grouped by material, then mesh. Sorting
    // small keys and moving each item once beats sorting the items themselves.
    _order.clear();
    _order.reserve(opaque.size());
    for (size_t i = 0; i < opaque.size(); ++i) {
        const DrawItem& item = opaque[i];
        const auto material = static_cast<uint32_t>(item.material ? item.material->GetInstanceID() : 0);
        const auto mesh = static_cast<uint32_t>(item.mesh ? item.mesh->GetInstanceID() : 0);
        _order.push_back({(static_cast<uint64_t>(material) << 32) | mesh, static_cast<uint32_t>(item.subMesh), static_cast<uint32_t>(i)});
    }
    std::sort(_order.begin(), _order.end(), [](const Key& a, const Key& b) {
        return a.group != b.group ? a.group < b.group : (a.subMesh != b.subMesh ? a.subMesh < b.subMesh : a.index < b.index);
    });
    _sorted.clear();
    _sorted.reserve(opaque.size());
    for (const Key& key : _order) _sorted.push_back(opaque[key.index]);
    opaque.swap(_sorted);
    // See-through draws must go far to near.
    std::stable_sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        const int qa = a.material ? a.material->renderQueue() : Material::kTransparentQueue;
        const int qb = b.material ? b.material->renderQueue() : Material::kTransparentQueue;
        if (qa != qb) return qa < qb;
        return a.depth > b.depth;
    });
}

}  // namespace engine
