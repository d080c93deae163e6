/*
 * Checks a resource meter, the station that refills it and a watcher that reports when it runs
 * out, by moving a player around and letting engine time pass. The base class supplies the world;
 * the fixture adds flat ground, a player parked far off and the interaction manager. Tests build
 * the resource first, then the station or watcher that refers to it by name, and subscribe to
 * events before acting. The active resource is static state reached through the Resource class, so
 * a test that needs a fill makes its meter active before the player enters.
 */
#include "core/game/GameManager.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "support/ContentSnippet.h"
#include "support/GameRoot.h"
#include "support/PlayerWorld.h"
#include "world/interaction/InteractionManager.h"
#include "world/resources/Resource.h"
#include "world/resources/ResourceCache.h"
#include "world/resources/ResourceWatcher.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

class ResourceTest : public playertest::PlayerWorld {
protected:
    static constexpr float kFixed = 0.02f;
    // Far outside the station's box, so a station built later does not start with the player
    // inside it.
    static constexpr glm::vec3 kAway{0, 0, 30};

    ResourceTest() {
        FlatGround();
        testsupport::MakeBoundFlags({"InteractionManager"});
        mover = Walker(kAway);
        Step();
    }
    Resource* MakeResource(int max, int starting, const std::string& name = "Water") {
        // The name serves both as the object's name, which references such as "Water:Resource"
        // look up, and as the component's own _name field.
        Resource* r = testsupport::BuildWith<Resource>(name, {{"_max", max}, {"_starting", starting}, {"_name", name}});
        Step();
        return r;
    }
    // The trigger is 2 units wide and centred at (0, 1, 0), so it covers x and z from -1 to 1 and
    // y from 0 to 2. A player warped to the origin is inside, one at z = -0.8 still is, and one at
    // z = 10 is out.
    ResourceCache* MakeCache(const std::string& resource) {
        return testsupport::BuildFromJson<ResourceCache>({{"name", "Tap"}, {"position", {0, 1, 0}},
            {"components", {{{"type", "BoxCollider"}, {"_isTrigger", true}, {"_size", {2, 2, 2}}},
                            {{"type", "ResourceCache"}, {"_resource", resource + ":Resource"}}}}});
    }
    void Enter(const glm::vec3& at = {0, 0, 0}) {
        // A warp puts the player there standing still, which a fill needs. The three fixed steps
        // give the physics time to notice the trigger. Called with kAway it makes the player
        // leave.
        mover->Agent()->Warp(at);
        Step(3, kFixed);
    }
    /// An empty meter of 4 ("Water"), active, and a station filling it for the player inside.
    ResourceCache* StartFilling(Resource*& water) {
        water = MakeResource(4, 0);
        water->SetActive();
        ResourceCache* tap = MakeCache("Water");
        Enter();
        // Returns with the first step just begun: the meter still holds 0 and the first unit is
        // due half a second later.
        tap->Action();
        return tap;
    }
    bool Offered(IInteraction* interaction) {
        // Compares pointers across the whole list, so other interactions on offer do not affect
        // the answer.
        for (IInteraction* offered : InteractionManager::Instance->Interactions())
            if (offered == interaction) return true;
        return false;
    }

    BaseMovement* mover = nullptr;
};

TEST_F(ResourceTest, UsesAddsAndResetsStayInsideTheMeterAndSayWhatHappened) {
    Resource* water = MakeResource(5, 9);
    EXPECT_EQ(water->Current(), 5) << "a start above the maximum starts full";
    int changed = 0, refused = 0;
    auto c = water->Changed.Subscribe([&] { ++changed; });
    auto n = water->NotEnough.Subscribe([&] { ++refused; });
    // The meter goes 5, 2, refused at 2, 0, 5, 5. The two accepted uses and the two adds make the
    // four changes; the refused use makes none.
    water->Use(3);
    water->Use(3);
    EXPECT_EQ(water->Current(), 2);
    EXPECT_EQ(refused, 1) << "3 of 2 is refused and changes nothing";
    water->Use(2);
    EXPECT_EQ(water->Current(), 0);
    water->Add(9);
    water->Add(1);
    EXPECT_EQ(water->Current(), 5);
    EXPECT_EQ(changed, 4) << "an Add on a full meter still says it changed";
    // Ping raises NotEnough although nothing is being used, taking the count from 1 to 2.
    water->Ping();
    EXPECT_EQ(refused, 2);
}

TEST_F(ResourceTest, TheActiveResourceIsAnnouncedAndIsNoneOnceItIsDestroyed) {
    Resource* water = MakeResource(3, 3);
    Resource* announced = nullptr;
    auto sub = Resource::Set.Subscribe([&](Resource* r) { announced = r; });
    water->SetActive();
    EXPECT_EQ(announced, water);
    EXPECT_EQ(Resource::Active(), water);
    // The destruction is given a frame to take effect before the active resource is read again.
    Object::Destroy(water->gameObject());
    Step();
    EXPECT_EQ(Resource::Active(), nullptr);
}

TEST_F(ResourceTest, AStationFillsOneUnitEveryHalfSecondWhileThePlayerStandsStillUntilFull) {
    Resource* water = MakeResource(4, 0);
    water->SetActive();
    ResourceCache* tap = MakeCache("Water");
    int starts = 0, completes = 0;
    auto s = tap->StartFill.Subscribe([&] { ++starts; });
    auto c = tap->CompleteFill.Subscribe([&] { ++completes; });
    Enter();
    ASSERT_TRUE(Offered(tap));
    tap->Action();
    EXPECT_FALSE(Offered(tap)) << "withdrawn while it fills";
    // Units arrive at 0.5, 1.0 and 1.5 s, so 1.9 s shows three, and 2.1 s in total shows the
    // fourth.
    StepSeconds(1.9);
    EXPECT_EQ(water->Current(), 3);
    StepSeconds(0.2);
    EXPECT_EQ(water->Current(), 4) << "four units take 2 s";
    // One Action covers the whole fill, yet StartFill and CompleteFill are raised once per unit,
    // four times each here.
    EXPECT_EQ(starts, 4);
    EXPECT_EQ(completes, 4);
    StepSeconds(1.0);
    EXPECT_FALSE(Offered(tap)) << "a full resource is not offered even to a player inside";
}

TEST_F(ResourceTest, AFillStepWaitsWhileTheGameIsPaused) {
    Resource* water = nullptr;
    ResourceCache* tap = StartFilling(water);
    // The step has run 0.3 s before the pause. Afterwards 0.15 s brings it to 0.45, still short of
    // 0.5, and another 0.1 s brings it to 0.55, past the end. Had the two paused seconds counted,
    // the unit would have come at once.
    StepSeconds(0.3);
    GameManager::Instance->Pause(true);
    StepSeconds(2.0);
    EXPECT_EQ(water->Current(), 0) << "nothing fills behind the pause view";
    EXPECT_TRUE(tap->Filling());
    GameManager::Instance->Pause(false);
    StepSeconds(0.15);
    EXPECT_EQ(water->Current(), 0);
    StepSeconds(0.1);
    EXPECT_EQ(water->Current(), 1) << "the step's half second, less the pause";
}

TEST_F(ResourceTest, MovingEndsTheFillStepWithoutItsUnitAndTheStationIsOfferedAgainOnlyToAPlayerInside) {
    Resource* water = nullptr;
    ResourceCache* tap = StartFilling(water);
    // The walk starts 0.3 s into the step and is still going at 0.5 s when the step ends, so the
    // unit is dropped and the fill stops.
    StepSeconds(0.3);
    mover->Agent()->SetDestination({0, 0, -0.8f});  // walks, still inside the volume
    StepSeconds(0.3);
    EXPECT_EQ(water->Current(), 0) << "the step during the walk adds nothing";
    EXPECT_FALSE(tap->Filling());
    EXPECT_TRUE(Offered(tap));

    tap->Action();
    StepSeconds(0.2);
    mover->Agent()->Warp({0, 0, 10});  // out of the volume, and still walking as the step ends
    mover->Agent()->SetDestination(kAway);
    StepSeconds(0.5);
    EXPECT_FALSE(tap->PlayerInside());
    EXPECT_FALSE(tap->Filling());
    EXPECT_FALSE(Offered(tap)) << "not offered to a player who left";
}

TEST_F(ResourceTest, AStationForAResourceThatIsNotActiveOrIsGoneIsNeverOffered) {
    Resource* water = MakeResource(4, 0);
    Resource* sand = MakeResource(4, 0, "Sand");
    sand->SetActive();
    ResourceCache* tap = MakeCache("Water");
    Enter();
    EXPECT_FALSE(Offered(tap));
    // Leaving first makes the later Enter a fresh entry, judged against the new state of the
    // resources.
    Enter(kAway);
    water->SetActive();
    // Now both the station's own resource and the active one are gone. Comparing them alone would
    // find null equal to null, so the station has to rule that out.
    Object::Destroy(water->gameObject());
    Step();
    ASSERT_EQ(Resource::Active(), nullptr);
    Enter();
    EXPECT_FALSE(Offered(tap)) << "no resource and no active one do not make a match";
}

TEST_F(ResourceTest, AWatcherSaysWhenItsResourceRunsOutAndWhenItHasSomeAgain) {
    MakeResource(2, 1);
    auto* watcher = testsupport::BuildWith<ResourceWatcher>("Watcher", {{"_resource", "Water:Resource"}});
    std::vector<std::string> said;
    watcher->HasResources.AddListener([&] { said.push_back("has"); });
    watcher->OutOfResources.AddListener([&] { said.push_back("out"); });
    Resource* water = FindObjectOfType<Resource>();
    // From 1 the use leaves 0 and says "out", the add brings 1 and says "has", and the use of 5 is
    // refused, so the list ends there.
    water->Use(1);
    water->Add(1);
    water->Use(5);  // refused: no change
    EXPECT_EQ(said, (std::vector<std::string>{"out", "has"}));
}

}  // namespace
