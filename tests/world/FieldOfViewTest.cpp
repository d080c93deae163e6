/*
 * Builds a guard with a view cone from JSON, steps the engine so that the cone is drawn, and
 * inspects the resulting fan mesh. Vertex 0 is the apex, and the others follow from left to right,
 * one per ray, with two more where a wall's edge is found between neighbouring rays. The wall has
 * to be placed before the step that draws the cone. The last tests cover disabling, enabling and
 * turning the object.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "support/ContentSnippet.h"
#include "support/EngineFixture.h"
#include "world/stealth/FieldOfViewDrawer.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

using namespace engine;
using namespace game;

namespace {

/// A cone at the origin looking along +Z, 10 units and 90 degrees, one ray every 10 degrees
/// (-45, -35 ... 45), drawn into the mesh filter on its object. The wall, when there is one,
/// runs from x = 1 to 5 with its face at z = 5 (0.1 thick): the rays from 15 degrees right of
/// the axis on hit it, the one at 5 degrees passes, so there is one edge between them, near 11
/// degrees.
class FieldOfViewTest : public testsupport::EngineTest {
protected:
    // The ray count follows from angle times resolution: 90 * 0.1 gives 9 steps and so 10 rays.
    // The drawer's references point to components on its own object, which is why all three are
    // built together.
    FieldOfViewDrawer* Cone(int edgeIterations = 6, float resolution = 0.1f, float angle = 90.0f) {
        nlohmann::json detection = {{"type", "Detection"}, {"_detectionRadius", 10}, {"_detectionAngle", angle}};
        nlohmann::json drawer = {{"type", "FieldOfViewDrawer"},
                                 {"_detection", "./:Detection"},
                                 {"viewMeshFilter", "./:MeshFilter"},
                                 {"meshResolution", resolution},
                                 {"edgeResolveIterations", edgeIterations},
                                 {"edgeDstThreshold", 1.0}};
        nlohmann::json cone = {{"name", "Guard"},
                               {"components", nlohmann::json::array({detection, {{"type", "MeshFilter"}}, drawer})}};
        return testsupport::BuildFromJson<FieldOfViewDrawer>(cone);
    }
    static void Wall() {
        GameObject* wall = GameObject::Create("Wall");
        // The box is centred on its position, so x runs from 3 - 2 to 3 + 2 and z from 5.05 - 0.05
        // to 5.05 + 0.05.
        wall->transform()->SetPosition({3, 1, 5.05f});
        wall->AddComponent<BoxCollider>()->SetSize({4, 2, 0.1f});
    }
    // The argument order is x before z, so +Z reads as 0 degrees and +X as 90. The point must be
    // relative to the apex.
    static float YawOf(const glm::vec3& p) { return glm::degrees(std::atan2(p.x, p.z)); }
};

TEST_F(FieldOfViewTest, AnOpenConeIsAFanOfOneVertexPerRayAroundTheApex) {
    FieldOfViewDrawer* cone = Cone();
    Step();
    Mesh* mesh = cone->ViewMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name(), "View Mesh");
    EXPECT_EQ(cone->gameObject()->GetComponent<MeshFilter>()->mesh(), mesh);
    EXPECT_EQ(cone->RayCount(), 10);
    // Ten rays plus the apex.
    ASSERT_EQ(mesh->vertexCount(), 11);
    EXPECT_EQ(mesh->vertices()[0], glm::vec3(0.0f));
    EXPECT_NEAR(YawOf(mesh->vertices()[1]), -45.0f, 1e-3f);
    EXPECT_NEAR(YawOf(mesh->vertices()[10]), 45.0f, 1e-3f);
    // Vertex 5 belongs to the ray at -5 degrees. With nothing in its way it reaches the full
    // radius.
    EXPECT_NEAR(glm::length(mesh->vertices()[5]), 10.0f, 1e-4f);
    const std::vector<int> first{0, 1, 2};
    EXPECT_EQ(std::vector<int>(mesh->GetTriangles().begin(), mesh->GetTriangles().begin() + 3), first);
    // Each pair of neighbouring rays shares a triangle with the apex, so ten rays give nine
    // triangles of three indices.
    EXPECT_EQ(mesh->GetTriangles().size(), 27u);
}

TEST_F(FieldOfViewTest, AWallCutsTheConeAndItsEdgeIsFoundByBisection) {
    Wall();
    FieldOfViewDrawer* cone = Cone();
    Step();
    Mesh* mesh = cone->ViewMesh();
    ASSERT_EQ(mesh->vertexCount(), 13) << "ten rays and the two sides of one edge";
    // Twelve points around the apex give eleven triangles, 33 indices.
    EXPECT_EQ(mesh->GetTriangles().size(), 33u);
    // Rays at -45..5 come first (vertices 1..6), then the edge's far-side and near-side points.
    const glm::vec3 open = mesh->vertices()[7];
    const glm::vec3 wall = mesh->vertices()[8];
    const float edgeYaw = glm::degrees(std::atan2(1.0f, 5.1f));  // past the wall's far corner
    EXPECT_NEAR(glm::length(open), 10.0f, 1e-3f) << "the last ray that passes the wall";
    EXPECT_LT(YawOf(open), edgeYaw);
    // The search starts between the rays at 5 and 15 degrees, and each halving keeps the half that
    // holds the edge: 10 / 2^6 is about 0.16 degrees.
    EXPECT_NEAR(YawOf(open), edgeYaw, 10.0f / 64.0f + 1e-3f) << "six halvings of ten degrees";
    EXPECT_NEAR(wall.x, 1.0f, 0.03f) << "the first point on the wall, at its end";
    // A ray just past the far corner meets the wall's side at x = 1, so its depth may lie anywhere
    // from the face to the back.
    EXPECT_GE(wall.z, 5.0f - 1e-3f);
    EXPECT_NEAR(mesh->vertices()[9].z, 5.0f, 1e-3f) << "then the ray at 15 degrees, on the wall";
}

TEST_F(FieldOfViewTest, WithoutBisectionAWallAddsNoEdgePoints) {
    Wall();
    FieldOfViewDrawer* cone = Cone(0);
    Step();
    // The rays still stop at the wall, but the count is back to the apex and ten rays.
    EXPECT_EQ(cone->ViewMesh()->vertexCount(), 11);
}

TEST_F(FieldOfViewTest, ATinyConeStillCastsTwoRays) {
    FieldOfViewDrawer* cone = Cone(4, 0.5f, 0.5f);  // 0.25 steps rounds to none
    Step();
    // At least one step is kept, because a single ray could not span a triangle.
    EXPECT_EQ(cone->RayCount(), 2);
    EXPECT_EQ(cone->ViewMesh()->vertexCount(), 3);
}

TEST_F(FieldOfViewTest, DisablingEmptiesTheMeshAndEnablingDrawsItAgain) {
    FieldOfViewDrawer* cone = Cone();
    Step();
    cone->Disable();
    Step();
    // The mesh object remains available while the drawer is disabled; just its contents are gone.
    EXPECT_EQ(cone->ViewMesh()->vertexCount(), 0);
    cone->Enable();
    Step();
    EXPECT_EQ(cone->ViewMesh()->vertexCount(), 11);
}

TEST_F(FieldOfViewTest, TheConeTurnsWithItsObject) {
    FieldOfViewDrawer* cone = Cone();
    cone->transform()->SetEulerAngles({0, 90, 0});
    Step();
    const auto points = cone->CastFan();
    // CastFan gives world-space points: the fan's -45 to 45 degrees plus the turn of 90. The guard
    // stands at the origin, so the yaw needs no offset.
    EXPECT_NEAR(YawOf(points.front()), 45.0f, 1e-3f);
    EXPECT_NEAR(YawOf(points.back()), 135.0f, 1e-3f);
    EXPECT_NEAR(YawOf(cone->ViewMesh()->vertices()[1]), -45.0f, 1e-3f) << "the mesh is in the cone's own space";
}

}  // namespace
