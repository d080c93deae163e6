/*
 * Bakes nav-meshes from box colliders, marked surfaces and carving obstacles, then checks what
 * sampling, path and edge queries answer and how agents walk on them. Tests lay out geometry with
 * the fixture's helpers, call NavMesh::Build and query the result; changes made later reach the
 * mesh through a region rebuild or through the next stepped frames. The bake tests compare a
 * survey of the mesh across rebuilds and engine restarts to show that stored bakes are reused or
 * replaced. The last test takes its mesh, layers and areas from a scene and its settings files
 * instead.
 */
#include "engine/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationModule.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/serialization/Register.h"
#include "support/EngineFixture.h"
#include "support/TempDataDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 50.0f;

/// Counts what walks through its trigger (registered so scenes can place it).
class TriggerCounter : public Component {
public:
    int enters = 0;
    int exits = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerExit(Collider&) override { ++exits; }
};
ENGINE_COMPONENT(TriggerCounter);

// Geometry added by the helpers is not on the mesh until it is built, so tests lay everything out
// first, build, and create agents last.
class NavMeshBuildTest : public testsupport::EngineTest {
protected:
    // The collider gives the shape and the surface marks its area. The size is the full extent, so
    // the walkable top lies at center.y + size.y / 2: -0.5 + 0.5 = 0 for the floor.
    GameObject* Slab(const std::string& name, const glm::vec3& center, const glm::vec3& size,
                     const std::string& area = "Walkable") {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(center);
        go->AddComponent<BoxCollider>()->SetSize(size);
        go->AddComponent<NavMeshSurface>()->SetArea(area);
        return go;
    }
    /// A 20 x 20 floor with its top at y = 0.
    GameObject* Floor() { return Slab("Floor", {0, -0.5f, 0}, {20, 1, 20}); }
    // Placed before the agent is added, since the agent looks for the mesh at its object's
    // position. Speed and acceleration stay at their defaults here.
    NavMeshAgent* Agent(const glm::vec3& at) {
        GameObject* go = GameObject::Create("Walker");
        go->transform()->SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
    // True when a point of the masked areas lies within the given distance. The small default
    // matters for holes: in the middle of a wall 1 wide the nearest mesh is at least 0.5 away, so
    // 0.3 reports a miss.
    static bool OnMesh(const glm::vec3& p, float within = 0.3f, int mask = NavMesh::kAllAreas) {
        NavMeshHit hit;
        return NavMesh::SamplePosition(p, hit, within, mask);
    }
};

// One way of blocking the floor; the name becomes the suffix of the generated test.
struct WallCase {
    const char* name;
    bool carved;  // a carving obstacle, or a collider marked Not Walkable
};

class WalkAroundTest : public NavMeshBuildTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WalkAroundTest, AnAgentWalksAroundAWallToItsDestination) {
    Floor();
    GameObject* wall = GameObject::Create("Wall");
    // The wall is 2 high and stands on the floor, covering x -0.5 .. 0.5 and z -4 .. 4. That
    // leaves about 6 units of floor free beyond each end.
    wall->transform()->SetPosition({0, 1, 0});
    if (GetParam().carved) {
        wall->AddComponent<NavMeshObstacle>()->SetSize({1, 2, 8});
    } else {
        wall->AddComponent<BoxCollider>()->SetSize({1, 2, 8});
        wall->AddComponent<NavMeshSurface>()->SetArea("Not Walkable");
    }
    NavMesh::Build();
    EXPECT_FALSE(OnMesh({0, 0, 0})) << "the wall's footprint is not walkable";
    EXPECT_TRUE(OnMesh({0, 0, 6}));

    NavMeshAgent* agent = Agent({-5, 0, 0});
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    // Start and goal alone make two corners, so a third means at least one bend.
    EXPECT_GE(agent->path().corners.size(), 3u) << "the path bends around the wall";
    // The straight line is 10. Round an end of the wall it is at least 6 + 1 + 6 = 13, so 11
    // separates the two.
    EXPECT_GT(agent->remainingDistance(), 11.0f);
    bool crossedWall = false;
    // The position is checked after each frame, because a walk through the wall would still end at
    // the right place.
    for (int i = 0; i < 50 * 8; ++i) {
        Step(1, kDt);
        glm::vec3 p = agent->transform()->position();
        if (std::abs(p.x) < 0.5f && std::abs(p.z) < 4.0f) crossedWall = true;
    }
    EXPECT_FALSE(crossedWall);
    EXPECT_NEAR(glm::distance(agent->transform()->position(), glm::vec3(5, 0, 0)), 0.0f, 0.05f);
}

// The name generator uses WallCase::name as it stands, so names must be unique and made of
// letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Walls, WalkAroundTest,
                         ::testing::Values(WallCase{"NotWalkableCollider", false}, WallCase{"CarvingObstacle", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshBuildTest, SamplePositionFindsTheNearestPointOfTheAreasInTheMask) {
    // The name has to exist before a surface refers to it, so it is set ahead of the slab below.
    NavMesh::SetAreaName(3, "Grass");
    EXPECT_EQ(NavMesh::GetAreaFromName("Grass"), 3);
    EXPECT_EQ(NavMesh::GetAreaFromName("Walkable"), 0);
    EXPECT_EQ(NavMesh::GetAreaFromName("Lava"), -1);
    Floor();
    // Covers x and z 4 .. 8 with its top at 0.2, and takes the place of the floor's walkable area
    // there.
    Slab("Lawn", {6, 0.1f, 6}, {4, 0.2f, 4}, "Grass");
    NavMesh::Build();

    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({6, 0.5f, 6}, hit, 1.0f, 1 << 3));
    EXPECT_EQ(hit.mask, 1 << 3);
    EXPECT_NEAR(hit.position.y, 0.2f, 0.1f);
    EXPECT_NEAR(hit.position.x, 6.0f, 0.01f);
    EXPECT_NEAR(hit.distance, glm::distance(hit.position, glm::vec3(6, 0.5f, 6)), 1e-4f);

    // From the lawn's centre at 6 the floor begins again at 4 or 8, so a limit of 1 misses it and
    // the limit of 3 below reaches it.
    EXPECT_FALSE(NavMesh::SamplePosition({6, 0.5f, 6}, hit, 1.0f, 1 << 0)) << "the floor is 2 away";
    // The same hit was filled by the sample before; a failed one must clear its flag.
    EXPECT_FALSE(hit.hit);
    ASSERT_TRUE(NavMesh::SamplePosition({6, 0.5f, 6}, hit, 3.0f, 1 << 0));
    EXPECT_EQ(hit.mask, 1 << 0);
    EXPECT_FALSE(NavMesh::SamplePosition({6, 0.5f, 6}, hit, 3.0f, 1 << 5)) << "no polygon of area 5";
    // The thrower's mask is the area number itself: 3 is areas 0 and 1.
    ASSERT_TRUE(NavMesh::SamplePosition({0, 0.5f, 0}, hit, 1.0f, NavMesh::GetAreaFromName("Grass")));
    EXPECT_EQ(hit.mask, 1 << 0);
}

TEST_F(NavMeshBuildTest, PathsGoRoundCostlyAreasAndKeepOutOfThoseOutsideTheMask) {
    NavMesh::SetAreaName(3, "Mud");
    Floor();
    Slab("Mud", {0, 0.05f, -2}, {4, 0.1f, 16}, "Mud");  // across the floor but for a gap at z 6..10
    NavMesh::Build();
    // Starts from 0, the z of both path ends, so a path that bends only toward negative z reports
    // 0.
    auto farthestZ = [](const NavMeshPath& p) {
        float z = 0.0f;
        for (const glm::vec3& c : p.corners) z = std::max(z, c.z);
        return z;
    };
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::kAllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // The mud lies across x -2 .. 2 at z = 0, so the direct way of 12 crosses 4 units of it.
    EXPECT_LT(farthestZ(path), 1.0f) << "straight across while mud costs what floor does";
    EXPECT_NEAR(path.Length(), 12.0f, 0.3f);

    // Crossing now costs about 8 + 4 x 10 = 48, against some 18.4 for the way round z = 6. The
    // cost takes effect without another build.
    NavMesh::SetAreaCost(3, 10.0f);
    ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::kAllAreas, path));
    EXPECT_GE(farthestZ(path), 5.9f) << "round the end of the mud";

    // Back to the price of plain floor, so that the detour below can come from the mask alone.
    NavMesh::SetAreaCost(3, 1.0f);
    ASSERT_TRUE(NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, 1 << 0, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_GE(farthestZ(path), 5.9f) << "mud left out of the mask";
}

TEST_F(NavMeshBuildTest, AnAgentStandingOnACornerOfTheMeshSetsOffAnyWay) {
    // The middle of a large floor is a corner where the mesh's tiles meet; a path from there
    // may repeat the agent's own position as its first corner.
    Slab("Floor", {0, -0.5f, 0}, {60, 1, 60});
    NavMesh::Build();
    // Goals along both axes and one diagonal, so the first step leaves the shared corner into
    // different tiles.
    const glm::vec3 goals[] = {{-1, 0, 0}, {-1, 0, -0.5f}, {-0.5f, 0, 0}, {0, 0, -1}, {1, 0, 0}, {0, 0, 1}};
    for (const glm::vec3& goal : goals) {
        SCOPED_TRACE(testing::Message() << "toward (" << goal.x << ", " << goal.z << ")");
        NavMeshAgent* agent = Agent({0, 0, 0});
        Step(1, kDt);
        ASSERT_TRUE(agent->SetDestination(goal));
        for (int i = 0; i < 100; ++i) Step(1, kDt);
        const glm::vec3 at = agent->transform()->position();
        EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(goal.x, goal.z)), 0.1f) << at.x << ", " << at.z;
        // The walker is removed and a frame passes before the next one is created on the same
        // spot.
        Object::Destroy(agent->gameObject());
        Step(1, kDt);
    }
}

TEST_F(NavMeshBuildTest, ARegionRebuildAddsASectionPlacedAtRunTime) {
    Floor();
    NavMesh::Build();
    // Spans x 10 .. 20 and so touches the floor's side at x = 10, with its top at the same height.
    GameObject* section = Slab("Section", {15, -0.5f, 0}, {10, 1, 10});
    EXPECT_FALSE(OnMesh({17, 0, 0})) << "not until the region is rebuilt";
    section->GetComponent<NavMeshSurface>()->UpdateNavMesh();
    EXPECT_TRUE(OnMesh({17, 0, 0}));
    EXPECT_TRUE(OnMesh({-5, 0, 0})) << "the rest of the mesh stays";

    NavMeshAgent* agent = Agent({-5, 0, 0});
    // The walk of 23 units crosses the seam at x = 10, which shows that the section was joined to
    // the floor and is not an island.
    ASSERT_TRUE(agent->SetDestination({18, 0, 0}));
    Step(50 * 10, kDt);
    EXPECT_NEAR(glm::distance(agent->transform()->position(), glm::vec3(18, 0, 0)), 0.0f, 0.05f);
}

// No area is named here, so the names come from the settings the engine starts with.
TEST_F(NavMeshBuildTest, TheShippedAreaTableNamesThePenAndTheWater) {
    EXPECT_EQ(NavMesh::GetAreaFromName("Pen"), 3);
    EXPECT_EQ(NavMesh::GetAreaFromName("Swimmable"), 4);
    EXPECT_EQ(NavMesh::GetAreaFromName("Jump"), 2) << "the built-in names stay";
}

TEST_F(NavMeshBuildTest, ASampleWithoutADistanceLimitSearchesTheWholeMeshForTheAreasInTheMask) {
    const int pen = 1 << NavMesh::GetAreaFromName("Pen");
    Floor();
    // Covers x 57 .. 63, far from the floor, so a search must cross a wide gap without any mesh.
    Slab("Pen", {60, 0.1f, 0}, {6, 0.2f, 6}, "Pen");
    NavMesh::Build();
    // The expected point is read only when found is true; the cases that find nothing leave it
    // empty.
    struct Case {
        const char* name;
        glm::vec3 source;
        float maxDistance;
        int mask;
        bool found;
        glm::vec3 expected;
    };
    // The mesh stops about 0.6 inside a collider's sides, hence 9.4 for the floor's 10 and 57.7
    // for the pen's 57. From z = 300 the floor is some 290.6 away: a limit of 200 fails and 1e7
    // succeeds.
    const Case cases[] = {
        {"far beyond the floor's side", {0, 0.5f, 300}, NavMesh::kNoDistanceLimit, NavMesh::kAllAreas, true, {0, 0, 9.4f}},
        {"high above the floor", {3, 500, -2}, NavMesh::kNoDistanceLimit, NavMesh::kAllAreas, true, {3, 0, -2}},
        {"the pen, from the floor", {0, 0, 0}, NavMesh::kNoDistanceLimit, pen, true, {57.7f, 0.2f, 0}},
        {"the floor, from the pen", {60, 0.2f, 0}, NavMesh::kNoDistanceLimit, 1, true, {9.4f, 0, 0}},
        {"an area nothing is made of", {0, 0, 0}, NavMesh::kNoDistanceLimit, 1 << 5, false, {}},
        {"a limit far beyond the mesh", {0, 0.5f, 300}, 1e7f, NavMesh::kAllAreas, true, {0, 0, 9.4f}},
        {"a limit short of the mesh", {0, 0.5f, 300}, 200.0f, NavMesh::kAllAreas, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        ASSERT_EQ(NavMesh::SamplePosition(c.source, hit, c.maxDistance, c.mask), c.found);
        if (!c.found) continue;
        EXPECT_NEAR(glm::distance(hit.position, c.expected), 0.0f, 0.15f)
            << hit.position.x << ", " << hit.position.y << ", " << hit.position.z;
        EXPECT_NEAR(hit.distance, glm::distance(hit.position, c.source), 1e-3f);
        // The hit may report only areas that were asked for.
        EXPECT_EQ(hit.mask & c.mask, hit.mask);
    }
}

TEST_F(NavMeshBuildTest, TheClosestEdgeIsWhereTheMeshOrTheMasksAreasEnd) {
    const int pen = 1 << NavMesh::GetAreaFromName("Pen");
    Floor();  // its mesh ends 0.6 or so inside the collider's sides, kept clear for the agents' radius
    Slab("Pen", {-4, 0.1f, -4}, {6, 0.2f, 6}, "Pen");  // x and z -7 .. -1, on the floor
    NavMesh::Build();
    struct Case {
        const char* name;
        glm::vec3 source;
        int mask;
        glm::vec3 edge;
        glm::vec3 normal;
        float distance;
    };
    // Distances are horizontal: from (4, 4, 6) the edge at z = 9.4 counts as 3.4 despite the
    // height of 4. Normals point into the masked area, also when the source lies outside it. With
    // pen and floor both in the mask, the border between them is no edge, and the search goes on
    // to the floor's outer side.
    const Case cases[] = {
        {"inside the floor", {6, 0, 1}, 1, {9.4f, 0, 1}, {-1, 0, 0}, 3.4f},
        {"above the floor", {4, 4, 6}, 1, {4, 0, 9.4f}, {0, 0, -1}, 3.4f},
        {"outside the floor", {15, 0, 1}, 1, {9.4f, 0, 1}, {-1, 0, 0}, 5.6f},
        {"inside the pen", {-3, 0.2f, -2.5f}, pen, {-3, 0.2f, -1}, {0, 0, -1}, 1.5f},
        {"the floor beside the pen", {2, 0, -4}, pen, {-1, 0.2f, -4}, {-1, 0, 0}, 3.0f},
        {"the floor, from over the pen", {-3, 0.2f, -2.5f}, 1, {-3, 0.2f, -1}, {0, 0, 1}, 1.5f},
        {"the pen and the floor", {-3, 0.2f, -2.5f}, pen | 1, {-9.3f, 0, -2.5f}, {1, 0, 0}, 6.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::FindClosestEdge(c.source, hit, c.mask));
        EXPECT_TRUE(hit.hit);
        // Height is checked apart from x and z, so that a hit on the pen's top at 0.2 can be told
        // from one on the floor at 0.
        EXPECT_NEAR(glm::distance(glm::vec2(hit.position.x, hit.position.z), glm::vec2(c.edge.x, c.edge.z)), 0.0f, 0.15f)
            << hit.position.x << ", " << hit.position.z;
        EXPECT_NEAR(hit.position.y, c.edge.y, 0.1f);
        EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0.0f, 0.05f) << hit.normal.x << ", " << hit.normal.z;
        EXPECT_NEAR(hit.distance, c.distance, 0.15f);
    }
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::FindClosestEdge({0, 0, 0}, hit, 1 << 5)) << "no polygon of area 5";
    EXPECT_FALSE(hit.hit);
}

/// A section as a runner lays them: a root holding the surface, its ground a child collider
/// away from the root's own position.
GameObject* Section(const std::string& area, const glm::vec3& ground) {
    // The root stays at the origin, so the surface must take in its child's collider to mark
    // anything. With a centre height of -0.5 the ground's top is level with the floor, and at x =
    // 15 it spans 10 .. 20.
    GameObject* root = GameObject::Create("Section");
    GameObject* floor = GameObject::Create("Ground");
    floor->transform()->SetParent(root->transform(), false);
    floor->transform()->SetPosition(ground);
    floor->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
    root->AddComponent<NavMeshSurface>()->SetArea(area);
    return root;
}

TEST_F(NavMeshBuildTest, ASurfaceTurnedOffTakesItsPolygonsAlongAndOneTurnedOnAddsItsArea) {
    const int pen = 1 << NavMesh::GetAreaFromName("Pen");
    Floor();
    GameObject* section = Section("Walkable", {15, -0.5f, 0});
    GameObject* yard = Section("Pen", {-15, -0.5f, 0});
    // Switched off before the build, so the yard is left out of the first mesh.
    yard->SetActive(false);
    NavMesh::Build();
    // The status is checked besides the return value, because a path that ends short of its goal
    // must not count.
    auto pathTo = [](const glm::vec3& goal) {
        NavMeshPath path;
        return NavMesh::CalculatePath({0, 0, 0}, goal, NavMesh::kAllAreas, path) &&
               path.status == NavMeshPathStatus::PathComplete;
    };
    ASSERT_TRUE(OnMesh({17, 0, 0}));
    ASSERT_TRUE(pathTo({17, 0, 0}));
    EXPECT_FALSE(OnMesh({-15, 0, 0}));

    section->SetActive(false);
    yard->SetActive(true);
    // Both switches are picked up by this one frame; there is no call to Build.
    Step(1, kDt);
    EXPECT_FALSE(OnMesh({17, 0, 0})) << "the section's polygons went with it";
    // Just past the floor's side, where leftovers of the section's polygons near the seam would
    // show.
    EXPECT_FALSE(OnMesh({11, 0, 0}));
    EXPECT_FALSE(pathTo({17, 0, 0}));
    NavMeshHit hit;
    // Searching from beyond the section would find any polygon of it first, so a hit below x = 10
    // means none is left.
    ASSERT_TRUE(NavMesh::SamplePosition({30, 0, 0}, hit, NavMesh::kNoDistanceLimit, NavMesh::kAllAreas));
    EXPECT_LT(hit.position.x, 10.0f);
    EXPECT_TRUE(OnMesh({-15, 0, 0}, 0.3f, pen)) << "the yard's area came with it";
    EXPECT_TRUE(pathTo({-17, 0, 0}));
    EXPECT_TRUE(OnMesh({5, 0, 0})) << "the rest of the mesh stays";

    Object::Destroy(yard);
    Step(2, kDt);
    EXPECT_FALSE(OnMesh({-15, 0, 0}));
    // With no distance limit, a miss means that the whole mesh has no pen polygon left.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, NavMesh::kNoDistanceLimit, pen));
}

TEST_F(NavMeshBuildTest, ACarvingObstacleCutsTheMeshInTheNextNavigationPhaseAndHealsWhenDisabled) {
    Floor();
    NavMesh::Build();
    NavMeshAgent* agent = Agent({-8, 0, -8});  // an agent keeps the navigation phase running
    ASSERT_TRUE(agent->isOnNavMesh());
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({3, 1, 3});
    auto* obstacle = crate->AddComponent<NavMeshObstacle>();
    obstacle->SetSize({2, 2, 2});
    // The crate covers x and z 2 .. 4, yet the mesh is still whole: the cut waits for the next
    // frame.
    EXPECT_TRUE(OnMesh({3, 0, 3}));
    Step(1, kDt);
    EXPECT_FALSE(OnMesh({3, 0, 3}));
    // One frame has to do both: close the old hole and cut the new one.
    crate->transform()->SetPosition({-3, 1, 3});
    Step(1, kDt);
    EXPECT_TRUE(OnMesh({3, 0, 3})) << "moving it heals where it was";
    EXPECT_FALSE(OnMesh({-3, 0, 3}));
    obstacle->SetEnabled(false);
    Step(1, kDt);
    EXPECT_TRUE(OnMesh({-3, 0, 3}));
    EXPECT_TRUE(agent->isOnNavMesh()) << "agents re-place themselves on the rebuilt mesh";
}

TEST_F(NavMeshBuildTest, AStrandedAgentIsLoggedOnceAndWaits) {
    Floor();
    NavMesh::Build();
    // The capture starts before the agent exists, so a message logged as early as its creation is
    // counted too.
    LogCapture capture;
    NavMeshAgent* agent = Agent({0, 30, 0});
    Step(5, kDt);
    EXPECT_FALSE(agent->isOnNavMesh());
    // Still one after five frames, so the failure is not reported again frame by frame.
    EXPECT_EQ(capture.Count("Agent 'Walker' is not close enough to the nav-mesh"), 1u);
    EXPECT_FALSE(agent->SetDestination({1, 0, 1}));
    agent->transform()->SetPosition({0, 0.5f, 0});
    // Moving the object near the floor is followed by switching the agent off and on, which makes
    // it look for the mesh again from its new place.
    agent->SetEnabled(false);
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
}

// Starts the engine on the navigation fixture's content directory, where the scene and its
// settings files are read from.
class SceneNavigationTest : public testsupport::EngineTest {
protected:
    SceneNavigationTest() : EngineTest(Engine::Options{testsupport::FixtureContent("navigation"), false}) {}
};


/// Bakes kept in a data directory of the test's own.
class NavMeshBakeTest : public NavMeshBuildTest {
protected:
    // Must lay out the same geometry on each call, since a stored bake is reused only for
    // identical input. It mixes two heights and a carved wall so that the survey has something to
    // tell apart.
    void BuildLevel() {
        Floor();
        Slab("Step", {4, 0.1f, 4}, {4, 0.2f, 4});
        GameObject* wall = GameObject::Create("Wall");
        wall->transform()->SetPosition({0, 1, 0});
        wall->AddComponent<NavMeshObstacle>()->SetSize({1, 2, 8});
        NavMesh::Build();
    }
    /// What the mesh answers: nearest points over a grid and a path across it.
    static std::vector<glm::vec3> Survey() {
        // Thirteen steps each way give 169 samples in a fixed order. A miss is stored as -99
        // instead of being skipped, so answers keep their places, and surveys are compared
        // exactly, without a tolerance.
        std::vector<glm::vec3> answers;
        for (float x = -9; x <= 9; x += 1.5f) {
            for (float z = -9; z <= 9; z += 1.5f) {
                NavMeshHit hit;
                answers.push_back(NavMesh::SamplePosition({x, 0.5f, z}, hit, 2.0f, NavMesh::kAllAreas) ? hit.position
                                                                                                     : glm::vec3(-99));
            }
        }
        NavMeshPath path;
        NavMesh::CalculatePath({-6, 0, 0}, {6, 0, 0}, NavMesh::kAllAreas, path);
        answers.insert(answers.end(), path.corners.begin(), path.corners.end());
        return answers;
    }
    // Passing an error code makes a cache directory that does not exist yet an empty list instead
    // of an exception. The files are sorted because directory order is unspecified.
    std::vector<std::filesystem::path> Bakes() const {
        std::vector<std::filesystem::path> files;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(_data.Path() / "navmesh-cache", error)) {
            files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        return files;
    }
    // Binary mode keeps the bytes as they are, so that two bakes can be compared exactly.
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    /// A new engine: nothing of the last one's bakes in memory.
    void Relaunch() {
        // The old engine is destroyed first; assigning the new one directly would build it while
        // the old one still lived. Pointers to earlier game objects are invalid afterwards.
        _engine.reset();
        _engine = std::make_unique<engine::Engine>();
    }

    // Belongs to the test and not to the engine, so bakes written before a relaunch are still
    // there after it.
    testsupport::TempDataDirectory _data;
};

TEST_F(NavMeshBakeTest, TheSameGeometryAndSettingsAreBakedOnceAndGiveTheSameMesh) {
    LogCapture log;
    BuildLevel();
    const std::vector<glm::vec3> baked = Survey();
    ASSERT_EQ(Bakes().size(), 1u);
    const std::string file = Read(Bakes()[0]);
    EXPECT_EQ(log.Count("tiles baked"), 1u);
    // Counts as the first load from the cache; the build after the relaunch makes the second.
    NavMesh::Build();  // the same scene again, in this run
    EXPECT_EQ(Survey(), baked);

    Relaunch();
    BuildLevel();  // and in the next one
    EXPECT_EQ(Survey(), baked);
    EXPECT_EQ(log.Count("tiles baked"), 1u);
    EXPECT_EQ(log.Count("tiles from the bake cache"), 2u);
    EXPECT_EQ(Read(Bakes()[0]), file);

    // Settings are part of what identifies a bake: the new cell size adds a second file and leaves
    // the first in place.
    NavigationModule::Current()->BuildSettings().cellSize = 0.25f;  // other settings: another bake
    NavMesh::Build();
    EXPECT_EQ(log.Count("tiles baked"), 2u);
    EXPECT_EQ(Bakes().size(), 2u);
}

TEST_F(NavMeshBakeTest, AnUnreadableBakeIsLoggedAndBakedAgain) {
    BuildLevel();
    const std::vector<glm::vec3> baked = Survey();
    const std::filesystem::path file = Bakes().at(0);
    const std::string whole = Read(file);
    // Cut in half, replaced altogether, and with the byte at offset 40 changed. The last keeps
    // both length and beginning, so it is noticed only if the contents are checked.
    const std::string damaged[] = {whole.substr(0, whole.size() / 2), "not a bake", whole.substr(0, 40) + "x" + whole.substr(41)};
    for (const std::string& text : damaged) {
        // The temporary stream closes at the end of this statement, so the damage is on disk
        // before the engine restarts.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        Relaunch();
        // A new capture for each kind of damage, so the count of one bake holds per round.
        LogCapture log;
        BuildLevel();
        EXPECT_TRUE(log.Contains("The nav-mesh bake '" + file.string() + "' is unreadable", spdlog::level::err));
        EXPECT_EQ(log.Count("tiles baked"), 1u);
        EXPECT_EQ(Survey(), baked);
        EXPECT_EQ(Read(file), whole) << "the bake is written whole again";
    }
}

TEST_F(SceneNavigationTest, LoadingASceneBuildsItsMeshAndItsAgentsWalkThroughTriggers) {
    // No build is called in this test; the scene load has to bring the mesh.
    ASSERT_TRUE(SceneManager::Instance().LoadSceneNow("Walkway"));
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 8) << "layers named by physics.json";
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 2));
    EXPECT_EQ(NavMesh::GetAreaFromName("Grass"), 3) << "areas named by navigation.json";
    EXPECT_FLOAT_EQ(NavMesh::GetAreaCost(3), 3.0f);

    auto roots = SceneManager::Instance().GetActiveScene()->GetRootGameObjects();
    GameObject* walker = nullptr;
    TriggerCounter* finish = nullptr;
    for (GameObject* go : roots) {
        if (go->name() == "Walker") walker = go;
        if (go->name() == "Finish") finish = go->GetComponent<TriggerCounter>();
    }
    // Both are looked up by name and used without further checks below, so the test ends here if
    // either is absent.
    ASSERT_TRUE(walker && finish);
    NavMeshAgent* agent = walker->GetComponent<NavMeshAgent>();
    EXPECT_FLOAT_EQ(agent->speed(), 5.0f);
    Step(1, kDt);
    ASSERT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(walker->transform()->position().y, 1.0f, 0.1f) << "the base offset holds it above the mesh";
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    // Five seconds at speed 5 allow 25 units, ample for the walk to x = 8.
    Step(50 * 5, kDt);
    EXPECT_NEAR(walker->transform()->position().x, 8.0f, 0.05f);
    EXPECT_EQ(finish->enters, 1);
    // One enter and one exit mean that the walker passed right through the trigger and came to
    // rest outside it.
    EXPECT_EQ(finish->exits, 1);
}

}  // namespace
