/*
 * Feeds static collider geometry into nav-mesh builds under one area. The module calls Collect
 * while it gathers input, and enabling or disabling the surface only registers or unregisters it
 * there. BuildNavMesh and UpdateNavMesh pass straight to the module and do nothing when no engine
 * runs.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/physics/Collider.h"
#include "engine/serialization/Register.h"

namespace engine {

ENGINE_COMPONENT(NavMeshSurface);

namespace {

std::vector<Collider*> StaticColliders(const GameObject& go, bool includeChildren) {
    std::vector<Collider*> all = includeChildren ? go.GetComponentsInChildren<Collider>() : go.GetComponents<Collider>();
    std::erase_if(all, [](Collider* c) { return !c->isActiveAndEnabled() || c->isTrigger() || c->attachedRigidbody(); });
    return all;
}

}  // namespace

Bounds NavMeshSurface::bounds() const {
    std::vector<Collider*> colliders = StaticColliders(*gameObject(), _includeChildren);
    // With no usable collider the box has no size and sits at the object, so UpdateNavMesh still
    // has a place to rebuild.
    if (colliders.empty()) return Bounds(transform()->position(), glm::vec3(0.0f));
    Bounds b = colliders.front()->bounds();
    for (Collider* c : colliders) b.Encapsulate(c->bounds());
    return b;
}

void NavMeshSurface::BuildNavMesh() {
    if (NavigationModule* nav = NavigationModule::Current()) nav->Build();
}

void NavMeshSurface::UpdateNavMesh() {
    if (NavigationModule* nav = NavigationModule::Current()) nav->RebuildRegion(bounds());
}

void NavMeshSurface::Collect(std::vector<NavMeshSource>& out) const {
    NavigationModule* nav = NavigationModule::Current();
    int area = nav ? nav->AreaFromName(_area) : 0;
    if (area < 0) {
        Log::Error("Nav-mesh surface '{}' names the unknown area '{}'; it counts as Walkable", gameObject()->Path(), _area);
        area = 0;
    }
    for (Collider* c : StaticColliders(*gameObject(), _includeChildren)) {
        NavMeshSource source;
        c->AppendTriangles(source.vertices, source.indices);
        // The tile bake takes the address of a source's first vertex, so a collider without
        // triangles must not become a source.
        if (source.indices.empty()) continue;
        // Area -1 keeps the triangles in the build as solid but unwalkable geometry, so they still
        // block the way.
        source.area = area == NavigationModule::kNotWalkable ? -1 : area;
        source.bounds = c->bounds();
        out.push_back(std::move(source));
    }
}

void NavMeshSurface::OnEnable() {
    if (NavigationModule* nav = NavigationModule::Current()) nav->Add(this);
}

void NavMeshSurface::OnDisable() {
    if (NavigationModule* nav = NavigationModule::Current()) nav->Remove(this);
}

}  // namespace engine
