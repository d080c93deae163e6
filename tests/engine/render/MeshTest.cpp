/*
 * Checks the rules that tie a mesh's vertices to its triangles, the normals and bounds worked out
 * from them, the built-in shapes and meshes loaded from content. Vertices have to be set before
 * the triangles that index them, and cannot drop below what those triangles need until the mesh is
 * cleared. Refusals show up as a false return, an unchanged mesh or a logged error.
 */
#include "engine/Log.h"
#include "engine/content/ContentStore.h"
#include "engine/render/Mesh.h"
#include "engine/render/PrimitiveMeshes.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class MeshTest : public testsupport::EngineTest {
protected:
    MeshTest() : EngineTest(Engine::Options{testsupport::FixtureContent("render")}) {}
};

TEST_F(MeshTest, VerticesComeBeforeTheTrianglesThatUseThem) {
    LogCapture log;
    Mesh mesh("Cone");
    const std::vector<int> triangle = {0, 1, 2};
    EXPECT_FALSE(mesh.SetTriangles(triangle));
    EXPECT_TRUE(log.Contains("Mesh 'Cone': a triangle names a vertex out of its 0 vertices", spdlog::level::err));
    EXPECT_EQ(mesh.subMeshCount(), 0);

    const std::vector<glm::vec3> three = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    mesh.SetVertices(three);
    EXPECT_TRUE(mesh.SetTriangles(triangle));
    const std::vector<glm::vec3> two = {{0, 0, 0}, {0, 0, 1}};
    mesh.SetVertices(two);
    EXPECT_EQ(mesh.vertexCount(), 3);  // refused: the triangle still needs its third vertex
    // Both indices exist, but two of them do not make a whole triangle.
    EXPECT_FALSE(mesh.SetTriangles(std::vector<int>{0, 1}));

    const uint64_t before = mesh.version();
    // Clearing drops the triangle that needed the third vertex, so the same two vertices are now
    // accepted. The version keeps rising instead of starting over, so the rebuilt mesh cannot pass
    // for the old one.
    mesh.Clear();
    mesh.SetVertices(two);
    EXPECT_EQ(mesh.vertexCount(), 2);
    EXPECT_GT(mesh.version(), before);
}

TEST_F(MeshTest, NormalsFaceTheSideTheTrianglesAreWoundClockwiseFromAndBoundsFollowTheVertices) {
    Mesh mesh;
    const std::vector<glm::vec3> fan = {{0, 0, 0}, {0, 0, 2}, {2, 0, 2}};  // clockwise seen from above
    mesh.SetVertices(fan);
    mesh.SetTriangles(std::vector<int>{0, 1, 2});
    mesh.RecalculateNormals();
    // The edges from the first vertex are (0, 0, 2) and (2, 0, 2). Their cross product is (0, 4,
    // 0), which points up.
    for (const glm::vec3& n : mesh.normals()) EXPECT_NEAR(n.y, 1.0f, 1e-5f);
    // Extents are half sizes: x and z run from 0 to 2, giving centre 1 and extent 1, and the flat
    // y gives 0.
    EXPECT_EQ(mesh.bounds().center, glm::vec3(1, 0, 1));
    EXPECT_EQ(mesh.bounds().extents, glm::vec3(1, 0, 1));
}

TEST_F(MeshTest, BuiltInShapesHaveTheirSizesAndFaceOutwards) {
    struct Case {
        PrimitiveType type;
        glm::vec3 size;
    };
    const Case cases[] = {{PrimitiveType::Cube, {1, 1, 1}},     {PrimitiveType::Sphere, {1, 1, 1}},
                          {PrimitiveType::Capsule, {1, 2, 1}},  {PrimitiveType::Cylinder, {1, 2, 1}},
                          {PrimitiveType::Plane, {10, 0, 10}}, {PrimitiveType::Quad, {1, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.type)));
        auto mesh = BuildPrimitiveMesh(c.type);
        ASSERT_TRUE(mesh);
        const glm::vec3 size = mesh->bounds().size();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(size[i], c.size[i], 1e-4f);
        EXPECT_EQ(mesh->uv().size(), mesh->vertices().size());
        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        const auto& t = mesh->GetTriangles();
        ASSERT_FALSE(t.empty());
        for (size_t i = 0; i < t.size(); i += 3) {
            const auto a = static_cast<size_t>(t[i]), b = static_cast<size_t>(t[i + 1]), d = static_cast<size_t>(t[i + 2]);
            // For clockwise triangles this product points out of the front, as with the fan above.
            // A positive dot product with the summed vertex normals means winding and normals
            // agree; a triangle without area would give 0 and fail.
            const glm::vec3 face = glm::cross(v[b] - v[a], v[d] - v[a]);
            ASSERT_GT(glm::dot(face, n[a] + n[b] + n[d]), 0.0f) << "triangle " << i / 3;
        }
    }
    EXPECT_FALSE(BuildPrimitiveMesh(PrimitiveType::None));
}

TEST_F(MeshTest, ContentMeshesCarryTextureCoordinatesAndBoneWeightsAndBadSubMeshesAreDropped) {
    auto* fan = ContentStore::Instance().LoadAsset<Mesh>("meshes/Fan");
    ASSERT_TRUE(fan);
    EXPECT_EQ(fan->vertexCount(), 4);
    EXPECT_EQ(fan->subMeshCount(), 2);
    EXPECT_EQ(fan->uv()[2], glm::vec2(1, 1));
    EXPECT_EQ(fan->normals().size(), 4u);  // worked out when the file has none
    ASSERT_EQ(fan->boneWeights().size(), 4u);
    EXPECT_EQ(fan->boneWeights()[2].bones[1], 1);
    EXPECT_FLOAT_EQ(fan->boneWeights()[2].weights[1], 0.5f);
    ASSERT_EQ(fan->bindposes().size(), 2u);
    // The fourth column of a glm matrix is its translation, so the second bone's bind pose shifts
    // points by -1 along x.
    EXPECT_EQ(fan->bindposes()[1][3], glm::vec4(-1, 0, 0, 1));

    LogCapture log;
    auto* broken = ContentStore::Instance().LoadAsset<Mesh>("meshes/Broken");
    ASSERT_TRUE(broken);
    EXPECT_TRUE(log.Contains("Mesh 'meshes/Broken': sub-mesh 1 names vertices it does not have", spdlog::level::err));
    // Only the bad sub-mesh loses its triangles: the first keeps its three indices, and the second
    // can still be asked for but is empty.
    EXPECT_EQ(broken->GetTriangles(0).size(), 3u);
    EXPECT_TRUE(broken->GetTriangles(1).empty());
    EXPECT_TRUE(broken->uv().empty());
}

}  // namespace
