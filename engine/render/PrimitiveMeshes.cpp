/*
 * Generates the built-in shapes as new meshes that the caller owns. Each shape adds points with
 * normals and texture coordinates to a Builder, joins them by index, and lets Finish copy the
 * lists into a Mesh. Round shapes come from turning a profile about Y. Shapes need not care about
 * winding, as the Builder settles it from the normals, but those normals must point outward.
 */
#include "engine/render/PrimitiveMeshes.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <utility>

namespace engine {

namespace {

// The first three lists grow together through Add, so one index addresses a vertex's position,
// normal and texture coordinate.
struct Builder {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<int> indices;

    int Add(const glm::vec3& p, const glm::vec3& n, const glm::vec2& t) {
        vertices.push_back(p);
        normals.push_back(n);
        uv.push_back(t);
        return static_cast<int>(vertices.size()) - 1;
    }
    /// A triangle turned, if need be, to face along the vertices' normals.
    void Triangle(int a, int b, int c) {
        glm::vec3 face = glm::cross(vertices[static_cast<size_t>(b)] - vertices[static_cast<size_t>(a)],
                                    vertices[static_cast<size_t>(c)] - vertices[static_cast<size_t>(a)]);
        glm::vec3 outward = normals[static_cast<size_t>(a)] + normals[static_cast<size_t>(b)] + normals[static_cast<size_t>(c)];
        // Points (0,0,0), (1,0,0), (0,0,1) give a face of (0,-1,0). With normals pointing up the
        // dot product is -3, so b and c are swapped and the face points up.
        if (glm::dot(face, outward) < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // Corners go in order around the edge; a crossed order would make the two triangles overlap.
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    std::unique_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_unique<Mesh>(name);
        // Vertices must precede the triangles, since SetTriangles refuses indices beyond the
        // stored vertices.
        mesh->SetVertices(vertices);
        mesh->SetNormals(normals);
        mesh->SetUVs(uv);
        mesh->SetTriangles(indices);
        return mesh;
    }
};

// Each face has its own four corners, 24 in all, because a shared corner could hold only one
// normal and the edges would look rounded.
std::unique_ptr<Mesh> Cube() {
    Builder b;
    const glm::vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : axes) {
        // u must not be parallel to n, or the cross product below would be zero. The top and
        // bottom faces therefore use X: n = (0,1,0) gives u = (1,0,0) and v = (0,0,-1).
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        glm::vec3 v = glm::cross(n, u);
        glm::vec3 c = n * 0.5f;
        int i0 = b.Add(c - u * 0.5f - v * 0.5f, n, {0, 0});
        int i1 = b.Add(c + u * 0.5f - v * 0.5f, n, {1, 0});
        int i2 = b.Add(c + u * 0.5f + v * 0.5f, n, {1, 1});
        int i3 = b.Add(c - u * 0.5f + v * 0.5f, n, {0, 1});
        b.Quad(i0, i1, i2, i3);
    }
    return b.Finish("Cube");
}

/// A surface of revolution about Y: profile points (radius, height) from the bottom up, with
/// the outward normal of each.
std::unique_ptr<Mesh> Revolve(const char* name, const std::vector<std::pair<glm::vec2, glm::vec2>>& profile, int segments) {
    // The profile needs at least two points, as the texture coordinate divides by its size minus
    // one.
    Builder b;
    const float pi = glm::pi<float>();
    for (size_t ring = 0; ring < profile.size(); ++ring) {
        // The last column repeats the first one's position with u = 1 instead of 0, so the texture
        // wraps without running backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * pi * static_cast<float>(s) / static_cast<float>(segments);
            glm::vec3 around(std::sin(a), 0.0f, std::cos(a));
            const auto& [p, n] = profile[ring];
            glm::vec3 normal = glm::normalize(around * n.x + glm::vec3(0, n.y, 0));
            b.Add(around * p.x + glm::vec3(0, p.y, 0), normal,
                  {static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(ring) / static_cast<float>(profile.size() - 1)});
        }
    }
    const int row = segments + 1;
    for (size_t ring = 0; ring + 1 < profile.size(); ++ring) {
        for (int s = 0; s < segments; ++s) {
            // a is a point on the lower ring and c the one above it. With 24 segments a row is 25
            // long, so ring 1, column 2 gives a = 27 and c = 52.
            int a = static_cast<int>(ring) * row + s;
            int c = a + row;
            // Rings that collapse to a point (the poles) still make a fan of valid triangles.
            if (profile[ring].first.x > 1e-6f) b.Triangle(a, a + 1, c + 1);
            if (profile[ring + 1].first.x > 1e-6f) b.Triangle(a, c + 1, c);
        }
    }
    return b.Finish(name);
}

std::unique_ptr<Mesh> Sphere() {
    std::vector<std::pair<glm::vec2, glm::vec2>> profile;
    const int rings = 16;
    for (int r = 0; r <= rings; ++r) {
        // Runs from -90 to 90 degrees, pole to pole. Step 8 is the equator, with radius 0.5 and
        // height 0.
        float t = -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(r) / rings;
        glm::vec2 n(std::cos(t), std::sin(t));
        profile.push_back({n * 0.5f, n});
    }
    return Revolve("Sphere", profile, 24);
}

// Two half spheres of radius 0.5 centred at heights -0.5 and 0.5, making the whole 2 high. The
// first loop ends and the second begins at full radius, and Revolve joins those two rings into the
// straight side.
std::unique_ptr<Mesh> Capsule() {
    std::vector<std::pair<glm::vec2, glm::vec2>> profile;
    const int cap = 8;
    for (int r = 0; r <= cap; ++r) {
        float t = -glm::half_pi<float>() + glm::half_pi<float>() * static_cast<float>(r) / cap;
        glm::vec2 n(std::cos(t), std::sin(t));
        profile.push_back({glm::vec2(n.x * 0.5f, -0.5f + n.y * 0.5f), n});
    }
    for (int r = 0; r <= cap; ++r) {
        float t = glm::half_pi<float>() * static_cast<float>(r) / cap;
        glm::vec2 n(std::cos(t), std::sin(t));
        profile.push_back({glm::vec2(n.x * 0.5f, 0.5f + n.y * 0.5f), n});
    }
    return Revolve("Capsule", profile, 24);
}

std::unique_ptr<Mesh> Cylinder() {
    // Sides and caps keep their own edges, so the rim stays sharp.
    std::unique_ptr<Mesh> side = Revolve("Cylinder", {{{0.5f, -1.0f}, {1, 0}}, {{0.5f, 1.0f}, {1, 0}}}, 24);
    Builder b;
    // The side is copied in first, so its indices still hold; cap vertices are numbered after it.
    b.vertices = side->vertices();
    b.normals = side->normals();
    b.uv = side->uv();
    b.indices = side->GetTriangles();
    const float pi = glm::pi<float>();
    for (float y : {-1.0f, 1.0f}) {
        glm::vec3 n(0, y, 0);
        int centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
        int first = static_cast<int>(b.vertices.size());
        for (int s = 0; s <= 24; ++s) {
            float a = 2.0f * pi * static_cast<float>(s) / 24.0f;
            b.Add({std::sin(a) * 0.5f, y, std::cos(a) * 0.5f}, n, {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f});
        }
        // The same order serves both caps, as Triangle flips whichever one would face inward.
        for (int s = 0; s < 24; ++s) b.Triangle(centre, first + s, first + s + 1);
    }
    return b.Finish("Cylinder");
}

// A grid 10 units wide with 11 by 11 points, centred on the origin and facing up.
std::unique_ptr<Mesh> Plane() {
    Builder b;
    const int cells = 10;
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            float fx = static_cast<float>(x) / cells, fz = static_cast<float>(z) / cells;
            b.Add({(fx - 0.5f) * 10.0f, 0.0f, (fz - 0.5f) * 10.0f}, {0, 1, 0}, {fx, fz});
        }
    }
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            // Rows are 11 points long: cell x = 3, z = 2 starts at 25 and uses corners 25, 26, 37
            // and 36.
            int a = z * (cells + 1) + x;
            b.Quad(a, a + 1, a + cells + 2, a + cells + 1);
        }
    }
    return b.Finish("Plane");
}

std::unique_ptr<Mesh> QuadMesh() {
    Builder b;
    // The single face looks towards negative Z.
    glm::vec3 n(0, 0, -1);
    int i0 = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
    int i1 = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
    int i2 = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
    int i3 = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
    b.Quad(i0, i1, i2, i3);
    return b.Finish("Quad");
}

}  // namespace

std::unique_ptr<Mesh> BuildPrimitiveMesh(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Cube: return Cube();
        case PrimitiveType::Sphere: return Sphere();
        case PrimitiveType::Capsule: return Capsule();
        case PrimitiveType::Cylinder: return Cylinder();
        case PrimitiveType::Plane: return Plane();
        case PrimitiveType::Quad: return QuadMesh();
        // None has no shape and falls through to null, which callers must expect.
        case PrimitiveType::None: break;
    }
    return nullptr;
}

}  // namespace engine
