/*
 * Casts rays, gathers overlaps and asks for nearest points against small sets of colliders with
 * known faces. No test here steps the engine: colliders are made, moved, scaled or destroyed by
 * code and queried straight away, so the queries themselves must take in the latest state. Most
 * rays run along an axis at y = 1, through the centres of the boxes, which makes each expected
 * distance simple to work out. Layer masks and the trigger rule then decide which colliders may
 * answer.
 */
#include "PhysicsTestWorld.h"

#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/Log.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

using namespace engine;
using physicstest::PhysicsTest;

namespace {

class QueryTest : public PhysicsTest {
protected:
    /// A unit box at (x, 1, 0) on the layer.
    BoxCollider* Wall(const std::string& name, float x, int layer = 0, bool trigger = false) {
        // The name doubles as the tag. The box reaches half a unit to each side, so a ray from x =
        // 0 meets it at x - 0.5.
        GameObject* go = Object(name, {x, 1, 0}, name);
        go->SetLayer(layer);
        return Box(go, {1, 1, 1}, trigger);
    }
    // Compares pointers, so the list must hold that very collider, not merely a similar one.
    static bool Has(const std::vector<Collider*>& list, const Collider* c) {
        return std::find(list.begin(), list.end(), c) != list.end();
    }
};

TEST_F(QueryTest, ARayStopsAtTheNearestColliderWithPointNormalAndDistance) {
    // The far box is made first, so reporting the first collider made would fail the test.
    Wall("Far", 6);
    BoxCollider* near = Wall("Near", 3);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, near);
    // The near face is at 3 - 0.5 = 2.5, and its normal points back along the ray. The later ray
    // of length 2 ends short of it.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(hit.transform(), near->transform());
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, 2.0f)) << "too short";
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 0}, hit)) << "a zero direction sees nothing";
}

TEST_F(QueryTest, ARayIgnoresTriggersWhenAskedAndHonoursTheMask) {
    // The faces lie at 1.5, 3.5 and 5.5. Each query below rules out one more box, so the hit moves
    // back from the trigger to layer 9 and then to layer 10.
    BoxCollider* volume = Wall("Volume", 2, 0, true);
    BoxCollider* glass = Wall("Glass", 4, 9);
    BoxCollider* wall = Wall("Wall", 6, 10);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit, 100, Physics::kAllLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, volume);
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit, 100, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, glass);
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit, 100, 1 << 10, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, wall);
    // No box is on layer 11, so the ray passes through everything.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit, 100, 1 << 11));

    // The next ray leaves out the trigger argument, so this switch applies and the trigger at 1.5
    // is passed over.
    Physics::SetQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit, 100, Physics::kAllLayers));
    EXPECT_EQ(hit.collider, glass) << "the global switch decides when the query does not";
}

TEST_F(QueryTest, TheDefaultMaskSkipsTheIgnoreRaycastLayer) {
    // Layer 2 is "Ignore Raycast". This box is the nearer one, at 1.5 against 3.5, so only the
    // default mask can make the ray pass it.
    Wall("Hidden", 2, 2);
    BoxCollider* seen = Wall("Seen", 4);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, seen);
}

TEST_F(QueryTest, QueriesSeeObjectsMovedByCodeWithoutAStep) {
    BoxCollider* wall = Wall("Wall", 3);
    RaycastHit hit;
    // This first ray makes the query world take in the wall at its old place, so a stale shape
    // would be caught by the next one.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit));
    wall->transform()->SetPosition({0, 1, 5});
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit));
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(QueryTest, ColliderPendingDestructionIsNotReported) {
    BoxCollider* wall = Wall("Wall", 3);
    // No frame runs after this call, so the object is still waiting to be destroyed when the
    // queries are made.
    Object::Destroy(wall->gameObject());
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {1, 0, 0}));
    EXPECT_TRUE(Physics::OverlapSphere({3, 1, 0}, 1).empty());
}

TEST_F(QueryTest, ARayFindsTheRightColliderOfABodyMadeOfSeveral) {
    GameObject* cart = Object("Cart", {0, 1, 0});
    // The cart has a body but no collider; its shape is made up of the boxes on its two children.
    // A hit names the child's collider, while its rigidbody is the cart's.
    Body(cart, true);
    GameObject* front = Object("Front", {3, 1, 0});
    // The expected hits rely on the child keeping its world position when it gets a parent: the
    // box stays at (3, 1, 0), in the path of a ray at y = 1.
    front->transform()->SetParent(cart->transform());
    BoxCollider* frontBox = Box(front, {1, 1, 1});
    GameObject* back = Object("Back", {-3, 1, 0});
    back->transform()->SetParent(cart->transform());
    BoxCollider* backBox = Box(back, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 1, 0}, {-1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, frontBox);
    ASSERT_TRUE(Physics::Raycast({-10, 1, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider, backBox);
    EXPECT_EQ(hit.rigidbody(), cart->GetComponent<Rigidbody>());

    // Parts moved or scaled against the body move its shape with them.
    front->transform()->SetLocalPosition({5, 0, 0});
    ASSERT_TRUE(Physics::Raycast({10, 1, 0}, {-1, 0, 0}, hit));
    // The front box is now centred at x = 5 with its face at 5.5, so the ray from 10 travels 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    back->transform()->SetLocalScale({4, 1, 1});
    ASSERT_TRUE(Physics::Raycast({-10, 1, 0}, {1, 0, 0}, hit));
    // Scaled to 4 along x about its centre at -3, the back box reaches -5, which is 5 from the
    // ray's start at -10.
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
}

TEST_F(QueryTest, ASphereOverlapListsEachTouchingColliderOnceByMaskAndTriggerRule) {
    // The side walls' inner faces are at 1.2 - 0.5 = 0.7 from the centre: within a radius of 1,
    // outside one of 0.6. The far wall begins at 4.5.
    BoxCollider* left = Wall("Left", -1.2f);
    BoxCollider* right = Wall("Right", 1.2f, 9);
    BoxCollider* volume = Wall("Volume", 0, 0, true);
    BoxCollider* far = Wall("Far", 5);
    // With neither mask nor trigger rule given, triggers are included and layer 9 is seen.
    auto all = Physics::OverlapSphere({0, 1, 0}, 1.0f);
    EXPECT_EQ(all.size(), 3u);
    EXPECT_TRUE(Has(all, left) && Has(all, right) && Has(all, volume));
    EXPECT_FALSE(Has(all, far));
    auto solid = Physics::OverlapSphere({0, 1, 0}, 1.0f, Physics::kAllLayers, QueryTriggerInteraction::Ignore);
    EXPECT_EQ(solid.size(), 2u);
    auto layer9 = Physics::OverlapSphere({0, 1, 0}, 1.0f, 1 << 9);
    ASSERT_EQ(layer9.size(), 1u);
    EXPECT_EQ(layer9[0], right);
    auto small = Physics::OverlapSphere({0, 1, 0}, 0.6f);
    ASSERT_EQ(small.size(), 1u) << "the walls' faces are 0.7 away";
    EXPECT_EQ(small[0], volume);
}

TEST_F(QueryTest, AStaticMeshIsHitWhereItsTrianglesAre) {
    GameObject* ramp = Object("Ramp", {0, 0, 0});
    auto* mesh = ramp->AddComponent<MeshCollider>();
    // A 4 x 4 floor quad at y = 1, made of two triangles.
    mesh->SetMesh({{-2, 1, -2}, {2, 1, -2}, {2, 1, 2}, {-2, 1, 2}}, {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    // Both triangles are wound to face up, towards this falling ray. The later ray at x = 3 passes
    // beyond the quad's edge at x = 2.
    ASSERT_TRUE(Physics::Raycast({1, 5, 1}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({3, 5, 1}, {0, -1, 0}, hit));
    EXPECT_NEAR(mesh->ClosestPoint({0, 3, 0}).y, 1.0f, 1e-4f);
}

TEST_F(QueryTest, MeshesWithBrokenTrianglesAreLeftOutWithANamedError) {
    LogCapture capture;
    GameObject* broken = Object("Broken", {0, 0, 0});
    // The one triangle asks for vertex 2, but there are only vertices 0 and 1, so no triangle is
    // left to build a shape from.
    broken->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
    EXPECT_FALSE(Physics::Raycast({0.2f, 5, 0.1f}, {0, -1, 0}));
    EXPECT_TRUE(capture.Contains("Mesh collider on 'Broken' has no valid triangles"));
}

// Both points are in world space. The name becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct ClosestCase {
    const char* name;
    glm::vec3 query;
    glm::vec3 expected;
};

class ClosestPointTest : public QueryTest, public ::testing::WithParamInterface<ClosestCase> {};

TEST_P(ClosestPointTest, EachShapeGivesItsNearestPoint) {
    // A box 2 x 2 x 2 at (10, 0, 0) turned 90 degrees about Y; a sphere of radius 1 at the
    // origin; a capsule 4 high, radius 0.5, at (0, 0, 10).
    GameObject* boxObject = Object("Box", {10, 0, 0});
    // The turn swaps the box's x and z extents: its length of 4 along z now runs along world x
    // from 8 to 12, and its width of 2 covers z from -1 to 1.
    boxObject->transform()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    BoxCollider* box = Box(boxObject, {2, 2, 4});
    SphereCollider* sphere = Ball(Object("Sphere", {0, 0, 0}), 1.0f);
    auto* capsule = Object("Capsule", {0, 0, 10})->AddComponent<CapsuleCollider>();
    // The height includes the round caps, so the capsule reaches from y = -2 to 2, with its
    // straight part between -1.5 and 1.5.
    capsule->SetHeight(4.0f);
    capsule->SetRadius(0.5f);
    const ClosestCase& c = GetParam();
    // The query's position picks the shape, with x tested first: (10, 0, 5) goes to the box, (3,
    // 1, 10) to the capsule and (0, 3, 0) to the sphere. A new case must lie in the region of the
    // shape it is meant for.
    Collider* target = c.query.x > 5 ? static_cast<Collider*>(box)
                       : c.query.z > 5 ? static_cast<Collider*>(capsule)
                                       : static_cast<Collider*>(sphere);
    glm::vec3 got = Physics::ClosestPoint(c.query, *target);
    EXPECT_NEAR(got.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(got.z, c.expected.z, 1e-4f);
}

// A point inside a shape is its own nearest point and comes back unchanged. For the capsule, a
// query at y = 1 meets the straight side at x = 0.5, while one at y = 5 meets the top of the cap
// at y = 2.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ClosestPointTest,
    ::testing::Values(ClosestCase{"BoxAlongItsTurnedLongSide", {20, 0, 0}, {12, 0, 0}},
                      ClosestCase{"BoxShortSide", {10, 0, 5}, {10, 0, 1}},
                      ClosestCase{"InsideTheBox", {10.5f, 0.2f, 0.3f}, {10.5f, 0.2f, 0.3f}},
                      ClosestCase{"SphereOutside", {0, 3, 0}, {0, 1, 0}},
                      ClosestCase{"InsideTheSphere", {0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.3f}},
                      ClosestCase{"CapsuleSide", {3, 1, 10}, {0.5f, 1, 10}},
                      ClosestCase{"CapsuleCap", {0, 5, 10}, {0, 2, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
