/*
 * Walks NavMeshAgents over a FlatPlaneNavMeshBackend, so that steering is tested without baking
 * any geometry. The fixture installs an endless plane at y = 0, and two tests swap in a bounded
 * one before querying it. Agents then move as frames of kDt are stepped, and the tests read
 * position, velocity and path state back between steps. The backend is set through a static call,
 * so it has to be in place before an agent is enabled and looks for its mesh.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/FlatPlaneNavMeshBackend.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Fifty frames make one second, so Frames(25) is half a second and 50 * 8 is eight.
constexpr float kDt = 1.0f / 50.0f;

// Heading in degrees from the forward vector: 0 along +z, 90 along +x. The arguments are x then z,
// which is what puts zero on +z.
float Yaw(const Transform* t) {
    glm::vec3 f = t->forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

class NavMeshAgentTest : public testsupport::EngineTest {
protected:
    NavMeshAgentTest() { NavMesh::SetBackend(std::make_unique<FlatPlaneNavMeshBackend>(0.0f)); }

    // The position is set before the component is added, because an agent snaps to the mesh where
    // its object stands when enabled. Speed 2 and acceleration 4 give full speed after 0.5 s, or
    // 25 frames; the distances and waits in the tests rest on these two numbers.
    NavMeshAgent* Agent(const glm::vec3& at = {0, 0, 0}) {
        GameObject* go = GameObject::Create("Walker");
        go->transform()->SetPosition(at);
        auto* agent = go->AddComponent<NavMeshAgent>();
        agent->SetSpeed(2.0f);
        agent->SetAcceleration(4.0f);
        return agent;
    }
    glm::vec3 At(const NavMeshAgent* agent) const { return agent->transform()->position(); }
    void Frames(int n) { Step(n, kDt); }
};

TEST_F(NavMeshAgentTest, EnablingSnapsOntoTheMeshAndDisablingLetsGo) {
    NavMeshAgent* agent = Agent({1, 0.7f, 2});
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_EQ(At(agent), glm::vec3(1, 0, 2));
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    agent->transform()->SetPosition({5, 1, 5});
    // Frames must pass before the check, since an agent still in control would pull the height of
    // 1 back to 0 during them.
    Frames(2);
    EXPECT_EQ(At(agent), glm::vec3(5, 1, 5)) << "a disabled agent leaves its object alone";
    agent->SetEnabled(true);
    EXPECT_EQ(At(agent), glm::vec3(5, 0, 5));
}

TEST_F(NavMeshAgentTest, WalksToItsDestinationUnderItsSpeedAndAccelerationAndStopsThere) {
    NavMeshAgent* agent = Agent();
    ASSERT_TRUE(agent->SetDestination({10, 0, 0}));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 10.0f);
    EXPECT_EQ(agent->steeringTarget(), glm::vec3(10, 0, 0));
    Frames(1);
    // 4 x 0.02 = 0.08 after the first frame, while the desired velocity already stands at the full
    // 2.
    EXPECT_NEAR(agent->velocity().x, 4.0f * kDt, 1e-5f) << "one frame of acceleration";
    EXPECT_NEAR(agent->desiredVelocity().x, 2.0f, 1e-5f);
    float fastest = 0.0f;
    // Ten units at speed 2, with half a second each to speed up and brake, take about 5.5 s; eight
    // leave time to settle. The peak is sampled after each frame because the final velocity is
    // zero again.
    for (int i = 0; i < 50 * 8; ++i) {
        Frames(1);
        fastest = std::max(fastest, glm::length(agent->velocity()));
    }
    EXPECT_NEAR(fastest, 2.0f, 1e-4f);
    EXPECT_NEAR(At(agent).x, 10.0f, 1e-3f);
    EXPECT_NEAR(agent->remainingDistance(), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(agent->velocity()), 0.0f, 1e-3f);
    EXPECT_TRUE(agent->hasPath()) << "arriving keeps the path until it is reset";
}

TEST_F(NavMeshAgentTest, AStoppingDistanceEndsTheWalkShortOfTheDestination) {
    NavMeshAgent* agent = Agent();
    agent->SetStoppingDistance(1.5f);
    agent->SetDestination({0, 0, 6});
    Frames(50 * 8);
    // 6 - 1.5 = 4.5 along z.
    EXPECT_NEAR(At(agent).z, 4.5f, 0.05f);
    EXPECT_NEAR(glm::length(agent->velocity()), 0.0f, 1e-3f);
}

TEST_F(NavMeshAgentTest, StoppingHaltsButKeepsThePathWhileZeroingTheVelocityDoesNot) {
    NavMeshAgent* agent = Agent();
    agent->SetDestination({20, 0, 0});
    Frames(50);
    agent->SetIsStopped(true);
    // One frame runs before the position is noted, so the check covers the frames after the stop
    // has taken hold.
    Frames(1);
    float stoppedAt = At(agent).x;
    Frames(20);
    EXPECT_FLOAT_EQ(At(agent).x, stoppedAt);
    EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->destination(), glm::vec3(20, 0, 0));
    // No new destination is given, so moving on shows that the old path was resumed.
    agent->SetIsStopped(false);
    Frames(10);
    EXPECT_GT(At(agent).x, stoppedAt);

    agent->SetVelocity(glm::vec3(0.0f));
    float zeroedAt = At(agent).x;
    Frames(10);
    // From rest, ten frames (0.2 s) at acceleration 4 cover about 0.5 x 4 x 0.04 = 0.08, which
    // clears the 0.05.
    EXPECT_GT(At(agent).x, zeroedAt + 0.05f) << "a zeroed velocity builds up again";
}

TEST_F(NavMeshAgentTest, AVelocitySetByCodeCarriesTheAgentUntilSteeringTakesItBack) {
    NavMeshAgent* agent = Agent();
    // 3 is above the agent's own speed of 2, and braking it at 4 takes 0.75 s, well within the 100
    // frames.
    agent->SetVelocity({0, 0, 3});
    Frames(1);
    EXPECT_GT(At(agent).z, 0.0f);
    Frames(100);
    EXPECT_NEAR(glm::length(agent->velocity()), 0.0f, 1e-4f) << "without a path it brakes to rest";
}

TEST_F(NavMeshAgentTest, ResettingThePathBrakesToAStop) {
    NavMeshAgent* agent = Agent();
    agent->SetDestination({20, 0, 0});
    Frames(100);
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    // Braking from 2 at 4 takes 25 frames; 50 leave a margin.
    Frames(50);
    EXPECT_NEAR(glm::length(agent->velocity()), 0.0f, 1e-4f);
    EXPECT_LT(At(agent).x, 20.0f);
}

TEST_F(NavMeshAgentTest, WithUpdateRotationItTurnsTowardItsHeadingAtItsAngularSpeed) {
    NavMeshAgent* agent = Agent();
    agent->SetAngularSpeed(90.0f);
    // 100 x 0.02 = 2, so full speed is there after one frame and the turn is measured without a
    // slow start.
    agent->SetAcceleration(100.0f);
    agent->SetDestination({10, 0, 0});  // 90 degrees to the right
    Frames(25);                        // half a second
    EXPECT_NEAR(Yaw(agent->transform()), 45.0f, 0.5f);
    // Another second at 90 degrees a second would reach 135, so staying at 90 shows the turn ends
    // at the heading. The walk takes about five seconds, so the agent is still under way.
    Frames(50);
    EXPECT_NEAR(Yaw(agent->transform()), 90.0f, 0.5f) << "and no further";

    NavMeshAgent* other = Agent({0, 0, 5});
    other->SetUpdateRotation(false);
    other->SetDestination({10, 0, 5});
    Frames(25);
    EXPECT_NEAR(Yaw(other->transform()), 0.0f, 1e-4f);
    EXPECT_GT(At(other).x, 0.5f);
}

TEST_F(NavMeshAgentTest, WarpAndMovesByCodeKeepTheDestination) {
    NavMeshAgent* agent = Agent();
    agent->SetDestination({10, 0, 0});
    ASSERT_TRUE(agent->Warp({0, 0.5f, 8}));
    EXPECT_EQ(At(agent), glm::vec3(0, 0, 8));
    EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
    // From (0, 0, 8) to (10, 0, 0) is the root of 164, about 12.8: the distance is measured anew
    // from the warped place.
    EXPECT_NEAR(agent->remainingDistance(), std::sqrt(100.0f + 64.0f), 1e-4f);
    EXPECT_FALSE(agent->Warp({0, 9, 0})) << "nothing of the mesh near it";

    // Writes the transform directly, past Warp, and leaves 4 units to go.
    agent->transform()->SetPosition({10, 0, 4});
    Frames(1);
    EXPECT_NEAR(At(agent).z, 4.0f, 0.1f) << "the agent follows its object";
    Frames(50 * 4);
    EXPECT_NEAR(glm::distance(At(agent), glm::vec3(10, 0, 0)), 0.0f, 1e-3f);
}

// The watcher notes the agent's x in both callbacks of a frame. Had the agent moved before Update
// or after LateUpdate, the two values would be equal.
TEST_F(NavMeshAgentTest, AgentsMoveAfterUpdateAndBeforeLateUpdate) {
    struct Watcher : Component {
        NavMeshAgent* agent = nullptr;
        float inUpdate = 0, inLateUpdate = 0;
        void Update() override { inUpdate = agent->transform()->position().x; }
        void LateUpdate() override { inLateUpdate = agent->transform()->position().x; }
    };
    NavMeshAgent* agent = Agent();
    auto* watcher = GameObject::Create("Watcher")->AddComponent<Watcher>();
    // Must be set before the first frame, as both callbacks read through the pointer without a
    // null check.
    watcher->agent = agent;
    agent->SetDestination({10, 0, 0});
    Frames(5);
    EXPECT_GT(watcher->inLateUpdate, watcher->inUpdate);
}

TEST_F(NavMeshAgentTest, SetDestinationOffTheMeshFailsAndKeepsThePath) {
    // The bounds are a centre and a full size, so the mesh runs from -5 to 5 in x and z.
    NavMesh::SetBackend(std::make_unique<FlatPlaneNavMeshBackend>(0.0f, Bounds({0, 0, 0}, {10, 1, 10})));
    NavMeshAgent* agent = Agent();
    ASSERT_TRUE(agent->SetDestination({3, 0, 3}));
    EXPECT_FALSE(agent->SetDestination({30, 0, 3}));
    EXPECT_EQ(agent->destination(), glm::vec3(3, 0, 3));
    NavMeshHit hit;
    // The nearest point (5, 0, 0) is the root of 1 + 0.25, about 1.12, away: inside the limit of
    // 1.5 and outside that of 1.0 below.
    EXPECT_TRUE(NavMesh::SamplePosition({6, 0.5f, 0}, hit, 1.5f, NavMesh::kAllAreas));
    EXPECT_EQ(hit.position, glm::vec3(5, 0, 0));
    EXPECT_EQ(hit.mask, 1);
    EXPECT_FALSE(NavMesh::SamplePosition({6, 0.5f, 0}, hit, 1.0f, NavMesh::kAllAreas));
}

TEST_F(NavMeshAgentTest, TheFlatPlaneAnswersUnlimitedSamplesAndFindsTheEdgeOfItsRectangle) {
    NavMesh::SetBackend(std::make_unique<FlatPlaneNavMeshBackend>(0.0f, Bounds({0, 0, 0}, {10, 1, 10})));
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({400, 30, -2}, hit, NavMesh::kNoDistanceLimit, NavMesh::kAllAreas));
    // Only x and y are pulled in, to the side and the plane; z = -2 lies within the rectangle and
    // stays.
    EXPECT_EQ(hit.position, glm::vec3(5, 0, -2));
    EXPECT_FALSE(NavMesh::SamplePosition({400, 30, -2}, hit, NavMesh::kNoDistanceLimit, 1 << 3));
    ASSERT_TRUE(NavMesh::FindClosestEdge({1, 0, 4}, hit, NavMesh::kAllAreas));
    // The side z = 5 is 1 away and x = 5 is 4 away, so the nearer wins. The normal points back
    // into the mesh.
    EXPECT_EQ(hit.position, glm::vec3(1, 0, 5));
    EXPECT_EQ(hit.normal, glm::vec3(0, 0, -1));
    EXPECT_FLOAT_EQ(hit.distance, 1.0f);

    NavMesh::SetBackend(std::make_unique<FlatPlaneNavMeshBackend>());
    EXPECT_FALSE(NavMesh::FindClosestEdge({1, 0, 4}, hit, NavMesh::kAllAreas)) << "an endless plane has no edge";
}

}  // namespace
