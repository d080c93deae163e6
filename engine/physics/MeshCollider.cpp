/*
 * Makes a collider from an indexed triangle list. The queries move vertices to world space through
 * the object's matrix, while CreateShape bakes in only the scale and leaves out position and
 * rotation. HasValidTriangles comes before each use of the indices, since SetMesh and Fields
 * accept lists unchecked. The types at the top exist to keep the arrays behind a Bullet mesh shape
 * alive as long as the shape.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/serialization/Register.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <limits>

namespace engine {

ENGINE_COMPONENT(MeshCollider);

namespace {

// A hull's rounding lies outside it; keep it thin so hulls sit where they are drawn.
constexpr float kHullMargin = 0.01f;

// Bullet's triangle mesh shape only points at its arrays; this one keeps them.
struct MeshStorage {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    // Must stay the last member: members are initialised in declaration order, and this one stores
    // pointers into the two vectors above.
    btTriangleIndexVertexArray array;

    MeshStorage(std::vector<btScalar> v, std::vector<int> i)
        : vertices(std::move(v)),
          indices(std::move(i)),
          array(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int),
                static_cast<int>(vertices.size() / 3), vertices.data(), 3 * sizeof(btScalar)) {}
};

// A base class rather than a member, because bases are built in order and before members. The
// storage thus exists when btBvhTriangleMeshShape reads it to build its tree, and is destroyed
// after that shape.
struct MeshStorageHolder {
    std::unique_ptr<MeshStorage> storage;
};

class OwnedTriangleMeshShape : private MeshStorageHolder, public btBvhTriangleMeshShape {
public:
    explicit OwnedTriangleMeshShape(std::unique_ptr<MeshStorage> mesh)
        : MeshStorageHolder{std::move(mesh)}, btBvhTriangleMeshShape(&storage->array, true) {}
};

// Nearest point of triangle abc to p, by the Voronoi regions of its corners and edges.
glm::vec3 ClosestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    // d1 to d6 measure p from each corner in turn, along ab and ac. Their signs tell which corner
    // or edge region p lies in.
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    glm::vec3 bp = p - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    // vc, vb and va are the unscaled weights of corners c, b and a; one at or below zero puts p on
    // or beyond the opposite edge. With a (0,0,0), b (4,0,0), c (0,4,0) and p (1,-1,0), d1 = 4, d2
    // = -4, d3 = -12 and d4 = -4, so vc = -64 and the result is a + ab * 4/16 = (1,0,0).
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    glm::vec3 cp = p - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // No corner or edge claimed p, so it projects onto the face; dividing by the sum makes the
    // three weights add up to 1.
    float denominator = 1.0f / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

}  // namespace

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles) {
    _vertices = std::move(vertices);
    _triangles = std::move(triangles);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    _convex = convex;
    ShapeChanged();
}

// Wants at least one triangle, whole triples, and each index within the vertex list.
bool MeshCollider::HasValidTriangles() const {
    if (_triangles.empty() || _triangles.size() % 3 != 0) return false;
    return std::all_of(_triangles.begin(), _triangles.end(),
                       [&](int i) { return i >= 0 && i < static_cast<int>(_vertices.size()); });
}

Bounds MeshCollider::bounds() const {
    // Without vertices the loop below would leave lo above hi, so an empty mesh gets a box of no
    // size at the object's position.
    if (_vertices.empty()) return Bounds(transform()->position(), glm::vec3(0.0f));
    glm::mat4 m = transform()->localToWorldMatrix();
    // Starts inside out so the first vertex sets both ends. The upper end uses -max because a
    // float's min() is the smallest positive value, not the lowest.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const glm::vec3& v : _vertices) {
        glm::vec3 w(m * glm::vec4(v, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    return Bounds::FromMinMax(lo, hi);
}

glm::vec3 MeshCollider::ClosestPoint(const glm::vec3& point) const {
    // A mesh without usable triangles returns the query point, which a caller sees as distance
    // zero.
    if (!HasValidTriangles()) return point;
    glm::mat4 m = transform()->localToWorldMatrix();
    glm::vec3 best = point;
    float bestDistance = std::numeric_limits<float>::max();
    for (size_t i = 0; i < _triangles.size(); i += 3) {
        // Corners go to world space before the test, since an uneven scale can change which point
        // is nearest.
        glm::vec3 a(m * glm::vec4(_vertices[_triangles[i]], 1.0f));
        glm::vec3 b(m * glm::vec4(_vertices[_triangles[i + 1]], 1.0f));
        glm::vec3 c(m * glm::vec4(_vertices[_triangles[i + 2]], 1.0f));
        glm::vec3 q = ClosestOnTriangle(point, a, b, c);
        float d = glm::dot(q - point, q - point);
        if (d < bestDistance) {
            bestDistance = d;
            best = q;
        }
    }
    return best;
}

void MeshCollider::AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
    if (!HasValidTriangles()) return;
    glm::mat4 m = transform()->localToWorldMatrix();
    // Taken before the vertices are added: with 10 already in the list, mesh index 2 becomes 12.
    int base = static_cast<int>(vertices.size());
    for (const glm::vec3& v : _vertices) vertices.emplace_back(m * glm::vec4(v, 1.0f));
    for (int i : _triangles) indices.push_back(base + i);
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const glm::vec3& scale) const {
    if (!HasValidTriangles()) {
        Log::Error("Mesh collider on '{}' has no valid triangles ({} vertices, {} indices); it is left out",
                   gameObject()->Path(), _vertices.size(), _triangles.size());
        // The result can be null, so the caller has to check before using the shape.
        return nullptr;
    }
    // Bullet's BVH triangle mesh is meant for geometry that does not move, so a collider with a
    // body gets a hull. The choice is made when the shape is created.
    if (_convex || attachedRigidbody()) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounding box update for each point; recalcLocalAabb then does
        // it once.
        for (const glm::vec3& v : _vertices) hull->addPoint(btVector3(v.x * scale.x, v.y * scale.y, v.z * scale.z), false);
        hull->recalcLocalAabb();
        hull->setMargin(kHullMargin);
        return hull;
    }
    std::vector<btScalar> scaled;
    scaled.reserve(_vertices.size() * 3);
    for (const glm::vec3& v : _vertices) {
        scaled.push_back(v.x * scale.x);
        scaled.push_back(v.y * scale.y);
        scaled.push_back(v.z * scale.z);
    }
    // The shape gets its own scaled vertices and a copy of the indices, so it does not point into
    // the arrays SetMesh replaces.
    return std::make_unique<OwnedTriangleMeshShape>(std::make_unique<MeshStorage>(std::move(scaled), _triangles));
}

}  // namespace engine
