#pragma once

#include "engine/core/Component.h"
#include "engine/navigation/NavMeshBuildInput.h"
#include "engine/physics/Bounds.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Marks the static colliders of its object (and its children's, by default) as nav-mesh
/// geometry of an area: "Walkable" by default, "Not Walkable" for what blocks the way.
/// Colliders that are triggers or ride on a Rigidbody are left out. Enabling or disabling a
/// surface once the mesh is built rebuilds the mesh around it in the next navigation phase.
class NavMeshSurface : public Component {
public:
    const std::string& area() const { return _area; }
    void SetArea(std::string area) { _area = std::move(area); }
    bool includeChildren() const { return _includeChildren; }
    void SetIncludeChildren(bool include) { _includeChildren = include; }

    /// The world box around the surface's geometry.
    Bounds bounds() const;
    /// Builds the whole mesh again.
    void BuildNavMesh();
    /// Rebuilds the mesh around this surface only (a section added at run time).
    void UpdateNavMesh();
    /// Appends the surface's geometry for a build.
    void Collect(std::vector<NavMeshSource>& out) const;

    void OnEnable() override;
    void OnDisable() override;

    template <class F>
    void Fields(F& f) {
        f("_area", _area);
        f("_includeChildren", _includeChildren);
    }

private:
    friend class NavigationModule;

    std::string _area = "Walkable";
    bool _includeChildren = true;
    // Where the mesh last took geometry from it, so disabling it rebuilds there.
    std::optional<Bounds> _inMesh;
};

}  // namespace engine
