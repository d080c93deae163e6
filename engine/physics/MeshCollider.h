#pragma once

#include "engine/physics/Collider.h"

#include <vector>

namespace engine {

/// A triangle mesh in the object's local space (three indices a triangle). Static meshes
/// collide exactly; a convex one, or one that moves with a body, collides as its convex hull.
class MeshCollider : public Collider {
public:
    const std::vector<glm::vec3>& vertices() const { return _vertices; }
    const std::vector<int>& triangles() const { return _triangles; }
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles);
    bool convex() const { return _convex; }
    void SetConvex(bool convex);

    Bounds bounds() const override;
    /// Nearest point on the surface (a mesh has no inside to test).
    glm::vec3 ClosestPoint(const glm::vec3& point) const override;
    void AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;

    template <class F>
    void Fields(F& f) {
        Collider::Fields(f);
        f("_vertices", _vertices);
        f("_triangles", _triangles);
        f("_convex", _convex);
    }

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const override;

private:
    bool HasValidTriangles() const;

    std::vector<glm::vec3> _vertices;
    std::vector<int> _triangles;
    bool _convex = false;
};

}  // namespace engine
