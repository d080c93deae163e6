/*
 * Puts rigid bodies into a test world, gives them a force, a velocity or a new transform, advances
 * time in fixed steps and checks the resulting motion. Bodies start in the default world, which
 * Steps() advances, and their transforms show what the simulation wrote back. The later tests
 * create a second PhysicsScene, move objects into it and advance it with Simulate(), to show that
 * neither world steps or queries the other. Expected numbers follow from a 0.02 s step and a
 * gravity of 9.81.
 */
#include "PhysicsTestWorld.h"

#include "engine/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"

#include <gtest/gtest.h>

using namespace engine;
using physicstest::PhysicsTest;

namespace {

class RigidbodyTest : public PhysicsTest {
protected:
    // The edges are 0.5 long, so a crate lying flat on the ground has its centre at y = 0.25.
    Rigidbody* Crate(const std::string& name, const glm::vec3& position, float mass = 1.0f) {
        GameObject* go = Object(name, position);
        Box(go, {0.5f, 0.5f, 0.5f});
        return Body(go, false, mass);
    }
};

// Velocity is read with no step in between, so AddForce has to act on it at once. The same impulse
// gives 8 / 1 = 8 and 8 / 4 = 2; VelocityChange leaves mass out, hence 2 + 1 = 3.
TEST_F(RigidbodyTest, AnImpulseChangesVelocityByImpulseOverMass) {
    Rigidbody* light = Crate("Light", {0, 10, 0}, 1.0f);
    Rigidbody* heavy = Crate("Heavy", {5, 10, 0}, 4.0f);
    light->AddForce({8, 0, 0}, ForceMode::Impulse);
    heavy->AddForce({8, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(light->velocity().x, 8.0f, 1e-4f);
    EXPECT_NEAR(heavy->velocity().x, 2.0f, 1e-4f);
    heavy->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(heavy->velocity().x, 3.0f, 1e-4f);
}

TEST_F(RigidbodyTest, DynamicBodiesFallAndWriteTheirPoseBackKinematicOnesStay) {
    Rigidbody* falling = Crate("Falling", {0, 10, 0});
    Rigidbody* floating = Crate("Floating", {3, 10, 0});
    floating->SetUseGravity(false);
    Rigidbody* held = Crate("Held", {6, 10, 0});
    held->SetIsKinematic(true);
    Steps(50);  // one second
    // The tolerance covers stepwise integration: updating velocity before position over 50 steps
    // falls about 5.00, where the exact formula gives 4.905.
    EXPECT_NEAR(falling->transform()->position().y, 10.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(falling->velocity().y, -9.81f, 0.05f);
    EXPECT_FLOAT_EQ(floating->transform()->position().y, 10.0f);
    EXPECT_FLOAT_EQ(held->transform()->position().y, 10.0f);
}

TEST_F(RigidbodyTest, MovingADynamicBodysTransformTeleportsItAndKeepsItsVelocity) {
    Rigidbody* crate = Crate("Crate", {0, 10, 0});
    crate->SetUseGravity(false);
    crate->SetVelocity({1, 0, 0});
    Steps(10);
    crate->transform()->SetPosition({0, 20, 0});
    Steps(1);
    // The ten earlier steps had carried the crate to about x = 0.2. The new position replaces
    // that, and one step at speed 1 then adds 0.02.
    EXPECT_NEAR(crate->transform()->position().x, 0.02f, 1e-4f);
    EXPECT_NEAR(crate->transform()->position().y, 20.0f, 1e-4f);
    EXPECT_NEAR(crate->velocity().x, 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, FrozenAxesDoNotMove) {
    Rigidbody* crate = Crate("Crate", {0, 10, 0});
    // Freezing Y has to hold against both the upward push of 5 and gravity, which stays on here. X
    // is free and covers about 2 * 0.2 s = 0.4.
    crate->SetConstraints(RigidbodyConstraints::kFreezePositionY | RigidbodyConstraints::kFreezeRotation);
    crate->AddForce({2, 5, 0}, ForceMode::VelocityChange);
    Steps(10);
    EXPECT_FLOAT_EQ(crate->transform()->position().y, 10.0f);
    EXPECT_GT(crate->transform()->position().x, 0.3f);
}

TEST_F(RigidbodyTest, AKinematicBodyPushesADynamicOneAside) {
    Ground();
    Rigidbody* crate = Crate("Crate", {0, 0.25f, 0});
    GameObject* pusher = Object("Pusher", {-2, 0.5f, 0});
    Box(pusher, {1, 1, 1});
    Body(pusher, true);
    // The pusher's front face starts at x = -1.5 and ends at 1.5, meeting the crate's near side at
    // -0.25 after about 25 steps. A crate pushed all the way ends near 1.75.
    for (int i = 0; i < 60; ++i) {
        pusher->transform()->Translate({0.05f, 0, 0});
        Steps(1);
    }
    EXPECT_GT(crate->transform()->position().x, 1.0f);
}

TEST_F(RigidbodyTest, AnImpulsesFlightMatchesTheSameThrowInAHandSteppedWorld) {
    Ground();
    Rigidbody* thrown = Crate("Thrown", {0, 1, 0}, 2.0f);
    thrown->AddForce({6, 10, 2}, ForceMode::Impulse);

    PhysicsScene preview = PhysicsScene::Create("Simulation");
    ASSERT_TRUE(preview.IsValid());
    GameObject* floorCopy = Ground();
    // Both copies are moved out before any engine step runs, so they never collide with the
    // originals standing in the same places.
    preview.MoveGameObject(floorCopy);
    GameObject* ghost = Object("Ghost", {0, 1, 0});
    Box(ghost, {0.5f, 0.5f, 0.5f});
    Rigidbody* ghostBody = Body(ghost, false, 2.0f);
    preview.MoveGameObject(ghost);
    ghostBody->AddForce({6, 10, 2}, ForceMode::Impulse);

    std::vector<glm::vec3> predicted;
    // With mass 2 the throw starts at (3, 5, 1) and lands after about 1.15 s. A hundred steps are
    // 2 s, so the comparison also covers the impact and what follows it.
    for (int i = 0; i < 100; ++i) {
        preview.Simulate(Time::fixedDeltaTime);
        predicted.push_back(ghost->transform()->position());
    }
    EXPECT_EQ(thrown->transform()->position(), glm::vec3(0, 1, 0)) << "the preview leaves the level alone";
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        glm::vec3 actual = thrown->transform()->position();
        ASSERT_NEAR(actual.x, predicted[i].x, 1e-4f) << "step " << i;
        ASSERT_NEAR(actual.y, predicted[i].y, 1e-4f) << "step " << i;
        ASSERT_NEAR(actual.z, predicted[i].z, 1e-4f) << "step " << i;
    }
    EXPECT_NEAR(predicted.back().y, 0.25f, 0.05f) << "it landed on the copied floor";
    EXPECT_EQ(ghost->transform()->position(), predicted.back()) << "engine steps leave the preview alone";
}

TEST_F(RigidbodyTest, QueriesOfTheDefaultWorldDoNotSeeAHandSteppedOne) {
    PhysicsScene preview = PhysicsScene::Create("Simulation");
    GameObject* wall = Object("Wall", {3, 0, 0});
    Box(wall, {1, 1, 1});
    preview.MoveGameObject(wall);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}));
    RaycastHit hit;
    EXPECT_TRUE(preview.Raycast({0, 0, 0}, {1, 0, 0}, hit));
    // A collider added later under a moved object joins its world.
    GameObject* child = Object("Child", {0, 0, 3});
    // The parent is set before the collider is added, because the collider takes its world from
    // the object it hangs under.
    child->transform()->SetParent(wall->transform());
    Box(child, {1, 1, 1});
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(preview.Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(preview.IsEmpty());
    EXPECT_EQ(preview.name(), "Simulation");
}

TEST_F(RigidbodyTest, AHandSteppedWorldRefusesToStepInsideItsOwnCallbacks) {
    class Restepper : public Component {
    public:
        PhysicsScene scene;
        void OnCollisionEnter(const Collision&) override { scene.Simulate(0.02f); }
    };
    PhysicsScene preview = PhysicsScene::Create("Simulation");
    GameObject* ground = Ground();
    // The component holds its own PhysicsScene value, which still has to refer to the world being
    // stepped for the nested call to be refused.
    ground->AddComponent<Restepper>()->scene = preview;
    preview.MoveGameObject(ground);
    // The crate starts 0.05 above the floor and falls that far in about five steps, so the ten
    // below include the first contact.
    Rigidbody* crate = Crate("Crate", {0, 0.3f, 0});
    preview.MoveGameObject(crate->gameObject());
    LogCapture capture;
    for (int i = 0; i < 10; ++i) preview.Simulate(0.02f);
    EXPECT_TRUE(capture.Contains("Physics world 'Simulation' is already stepping"));
}

}  // namespace
