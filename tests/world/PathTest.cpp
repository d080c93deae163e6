/*
 * Checks how paths order, randomise and reverse their points, and how walkers move along them
 * through move, look and pause states. Some tests drive a path's own CurrentIndex directly, while
 * others tick an NpcPathController that keeps its own CurrentWaypointIndex, so walkers can share
 * one path. The fixture lays points at x = 2, 4, 6 and so on, and a walker stands at the origin
 * unless told otherwise. Tests that need a walker really to walk alternate its Tick with a world
 * Step; the state tests warp the agent onto a point and count single ticks instead.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/util/Random.h"
#include "support/PlayerWorld.h"
#include "support/SetFields.h"
#include "world/npc/paths/NpcPathController.h"
#include "world/npc/paths/NpcPathStates.h"
#include "world/npc/paths/PathingController.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using namespace engine;
using namespace game;
using PathTypes = PathingController::PathTypes;

namespace {

class PathTest : public playertest::PlayerWorld {
protected:
    // GoogleTest builds a new fixture for each test, so the ground is laid before any helper puts
    // a walker on it.
    PathTest() { FlatGround(); }

    /// Points two units apart along +X, from x = 2.
    PathingController* Path(int points, PathTypes type, const nlohmann::json& fields = {}) {
        auto* path = GameObject::Create("Path")->AddComponent<PathingController>();
        std::vector<Pathpoint*> list;
        for (int i = 0; i < points; ++i) {
            GameObject* go = GameObject::Create("Point");
            // The i + 1 keeps point 0 away from the origin, where walkers start by default. Such a
            // walker is 2 units from its first point, well outside the 0.3 arrival distance set
            // below, and has to walk to it.
            go->transform()->SetPosition({2.0f * static_cast<float>(i + 1), 0, 0});
            list.push_back(go->AddComponent<Pathpoint>());
        }
        path->SetPathpoints(list);
        path->SetPathType(type);
        testsupport::SetFields(*path, {{"_desiredDistance", 0.3}});
        // Written after the default distance so that a caller can override it, as the arrival test
        // does with 0.5. Without extra fields the default json is null, for which empty() is true,
        // and the second write is skipped.
        if (!fields.empty()) testsupport::SetFields(*path, fields);
        return path;
    }
    /// A walker on the path that its owner ticks, started at once.
    NpcPathController* WalkerOn(PathingController* path, const glm::vec3& at = {0, 0, 0}) {
        BaseMovement* mover = Walker(at);
        auto* walker = mover->gameObject()->AddComponent<NpcPathController>();
        // Set before Init and before any Step, so that the Init below starts the walker and the
        // test decides when it ticks.
        testsupport::SetFields(*walker, {{"_initOnStart", false}});
        walker->ManualTick = true;
        walker->Init(path);
        return walker;
    }
    /// The walker's index each time it moves on, ticking until `count` points were visited.
    std::vector<int> Visits(NpcPathController* walker, int count) {
        // The starting index is the first entry, so a count of 6 means five moves. An index is
        // added when it differs from the last one seen, however many frames the walk between them
        // takes. The 3000-frame cap makes a stuck walker return a short list, which fails the
        // comparison instead of hanging the test.
        std::vector<int> seen{walker->CurrentWaypointIndex};
        for (int frame = 0; frame < 3000 && static_cast<int>(seen.size()) < count; ++frame) {
            walker->Tick();
            Step();
            if (walker->CurrentWaypointIndex != seen.back()) seen.push_back(walker->CurrentWaypointIndex);
        }
        return seen;
    }
    // Steps the path's own index without a walker. The result has steps + 1 entries because the
    // starting index is included.
    static std::vector<int> Sequence(PathingController* path, int steps) {
        std::vector<int> out{path->CurrentIndex};
        for (int i = 0; i < steps; ++i) {
            path->SetToNextPathpoint();
            out.push_back(path->CurrentIndex);
        }
        return out;
    }
};

TEST_F(PathTest, EachPathTypeVisitsItsPointsInItsOrder) {
    struct Case {
        const char* name;
        PathTypes type;
        int points;
        std::vector<int> order;
        int completes;
    };
    // The order starts with the index before any step. The three-point finish path takes four
    // steps: two bring it to index 2, two more are asked for there and leave it in place, and
    // PathComplete is expected twice. Looping, resetting and reversing raise it zero times, and so
    // does a finish path without points.
    const Case cases[] = {
        {"loop", PathTypes::Loop, 3, {0, 1, 2, 0, 1}, 0},
        {"reset", PathTypes::Reset, 3, {0, 1, 2, 0, 1}, 0},
        {"reverse", PathTypes::Reverse, 3, {0, 1, 2, 1, 0, 1}, 0},
        {"finish stays at the last point", PathTypes::Finish, 3, {0, 1, 2, 2, 2}, 2},
        {"a one-point reverse path stays at 0", PathTypes::Reverse, 1, {0, 0, 0}, 0},
        {"an empty loop answers 0", PathTypes::Loop, 0, {0, 0}, 0},
        {"an empty reverse path answers 0", PathTypes::Reverse, 0, {0, 0}, 0},
        {"an empty finish path answers 0 and completes nothing", PathTypes::Finish, 0, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathingController* path = Path(c.points, c.type);
        // Declared before the subscription whose callback holds a reference to it, so it is
        // destroyed after it.
        int completes = 0;
        Subscription sub = path->PathComplete.Subscribe([&] { ++completes; });
        // One step fewer than there are expected entries: an order of five indices needs four
        // steps.
        EXPECT_EQ(Sequence(path, static_cast<int>(c.order.size()) - 1), c.order);
        EXPECT_EQ(completes, c.completes);
    }
}

TEST_F(PathTest, LoopFromTheLastPointGoesToTheFirstAndAnEmptyPathHasNoPoint) {
    EXPECT_EQ(Path(3, PathTypes::Loop)->GetNextPathpoint(2), 0);
    PathingController* empty = Path(0, PathTypes::Loop);
    EXPECT_EQ(empty->CurrentPathpoint(), nullptr);
    // With no points, the range checks must answer false instead of reading a point, even for
    // index 3, and the final-point check must do so for -1.
    EXPECT_FALSE(empty->InRangeOfWaypoint({0, 0, 0}));
    EXPECT_FALSE(empty->InRangeOfPathpoint(3, {0, 0, 0}));
    EXPECT_FALSE(empty->InRangeOfPathpoint());
    EXPECT_FALSE(empty->IsFinalPathpointAndResetType(-1));
}

TEST_F(PathTest, RandomStartsPickWithinThePath) {
    // A fixed seed makes the 200 draws repeatable, so whether both sets fill up does not vary
    // between runs.
    Random::Seed(7);
    PathingController* four = Path(4, PathTypes::Loop);
    std::set<int> starts, anywhere;
    for (int i = 0; i < 200; ++i) {
        four->RandomizeStart();
        starts.insert(four->CurrentIndex);
        four->SetRandomWaypoint();
        anywhere.insert(four->CurrentIndex);
    }
    EXPECT_EQ(starts, (std::set<int>{0, 1, 2})) << "never the last point";
    EXPECT_EQ(anywhere, (std::set<int>{0, 1, 2, 3}));
    for (int points : {0, 1}) {
        PathingController* small = Path(points, PathTypes::Loop);
        // An index that is out of range for both sizes, so a result of 0 shows that RandomizeStart
        // wrote it and did not just leave it alone.
        small->CurrentIndex = 5;
        small->RandomizeStart();
        EXPECT_EQ(small->CurrentIndex, 0);
        small->SetRandomWaypoint();
        EXPECT_EQ(small->CurrentIndex, 0);
    }
}

TEST_F(PathTest, ArrivalIsWithinTheDesiredDistanceInclusive) {
    PathingController* path = Path(2, PathTypes::Loop, {{"_desiredDistance", 0.5}});
    // Point 0 is at x = 2, so 2.5 is exactly 0.5 away, a value floats hold without rounding, and
    // still counts as arrived; 2.51 does not. The check on point 1 at x = 4 is offset along z, so
    // that axis counts too.
    EXPECT_TRUE(path->InRangeOfWaypoint({2.5f, 0, 0}));
    EXPECT_FALSE(path->InRangeOfWaypoint({2.51f, 0, 0}));
    EXPECT_TRUE(path->InRangeOfPathpoint(1, {4, 0, 0.5f}));
}

TEST_F(PathTest, ReversingTheListKeepsTheIndexAndResetsOnlyOnce) {
    PathingController* path = Path(3, PathTypes::Loop);
    Pathpoint* first = path->CurrentPathpoint(0);
    // The middle index of three. Reverse moves the first point from slot 0 to slot 2 but must
    // leave this number as it is.
    path->CurrentIndex = 1;
    path->Reverse();
    EXPECT_EQ(path->CurrentPathpoint(2), first);
    EXPECT_EQ(path->CurrentIndex, 1);
    path->ResetReversed();
    // A second reset must do nothing. If it flipped the list again, the first point would be back
    // in slot 2.
    path->ResetReversed();
    EXPECT_EQ(path->CurrentPathpoint(0), first);
    EXPECT_FALSE(path->Reversed());
}

TEST_F(PathTest, AWalkerStartsAtItsStartPointOrAtZeroForAForeignOne) {
    PathingController* path = Path(3, PathTypes::Loop);
    PathingController* other = Path(2, PathTypes::Loop);
    EXPECT_EQ(path->GetPathpointIndex(other->CurrentPathpoint(1)), -1);

    BaseMovement* mover = Walker();
    auto* walker = mover->gameObject()->AddComponent<NpcPathController>();
    walker->ManualTick = true;
    // The start point has to be set before Init, which turns it into an index. Changing it later
    // needs another Init, as below, where a point of another path looks up as -1 and the walker
    // falls back to 0.
    walker->SetOverrideWaypoint(path->CurrentPathpoint(2));
    walker->Init(path);
    EXPECT_EQ(walker->CurrentWaypointIndex, 2);
    walker->SetOverrideWaypoint(other->CurrentPathpoint(1));
    walker->Init(path);
    EXPECT_EQ(walker->CurrentWaypointIndex, 0);
    EXPECT_EQ(mover->Agent()->destination(), glm::vec3(2, 0, 0));
}

TEST_F(PathTest, AWalkerOnAnEmptyPathStandsWithoutAState) {
    BaseMovement* mover = Walker();
    // The path goes onto the walker's own object, and neither Init nor ManualTick is used, so the
    // walker has to find the path and run by itself.
    auto* walker = mover->gameObject()->AddComponent<PathingController>()->gameObject()->AddComponent<NpcPathController>();
    Step(3);  // wakes, starts and ticks itself on its own object's empty path
    EXPECT_EQ(walker->PathingController(), mover->gameObject()->GetComponent<PathingController>());
    EXPECT_EQ(walker->StateMachine()->CurrentState(), nullptr);
}

TEST_F(PathTest, AWalkerWalksAReversePathBackAndForth) {
    NpcPathController* walker = WalkerOn(Path(3, PathTypes::Reverse));
    // The turn at either end does not repeat the end point: after 2 comes 1, and after 0 comes 1.
    EXPECT_EQ(Visits(walker, 6), (std::vector<int>{0, 1, 2, 1, 0, 1}));
}

TEST_F(PathTest, WalkersSharingAReversePathKeepTheirOwnDirections) {
    PathingController* path = Path(3, PathTypes::Reverse);
    NpcPathController* ahead = WalkerOn(path, {6, 0, 0});
    // WalkerOn has already started this walker at index 0. The override and second Init move it to
    // index 2, the point at x = 6 where it stands, so it heads back while the other walks out.
    ahead->SetOverrideWaypoint(path->CurrentPathpoint(2));
    ahead->Init(path);
    NpcPathController* behind = WalkerOn(path);
    std::vector<int> aheadSeen{ahead->CurrentWaypointIndex}, behindSeen{behind->CurrentWaypointIndex};
    for (int frame = 0; frame < 3000 && (aheadSeen.size() < 4 || behindSeen.size() < 4); ++frame) {
        ahead->Tick();
        behind->Tick();
        Step();
        if (ahead->CurrentWaypointIndex != aheadSeen.back()) aheadSeen.push_back(ahead->CurrentWaypointIndex);
        if (behind->CurrentWaypointIndex != behindSeen.back()) behindSeen.push_back(behind->CurrentWaypointIndex);
    }
    // The loop runs until both lists have four entries, so the quicker walker may have recorded
    // more. If the cap ended it early, resize would pad with 0, which neither expected list has in
    // fourth place.
    aheadSeen.resize(4);
    behindSeen.resize(4);
    EXPECT_EQ(aheadSeen, (std::vector<int>{2, 1, 0, 1}));
    EXPECT_EQ(behindSeen, (std::vector<int>{0, 1, 2, 1}));
    EXPECT_FALSE(path->Reversing()) << "the controller's own direction is left to callers of its own index";
}

TEST_F(PathTest, WithoutStopAndLookAWalkerPassesEachPointAfterOneLookTick) {
    PathingController* path = Path(3, PathTypes::Loop);
    NpcPathController* walker = WalkerOn(path);
    // Puts the agent on point 0, so the next tick finds it in range without a walk.
    walker->BaseMovement()->Agent()->Warp({2, 0, 0});
    walker->Tick();  // in range: into the look state
    EXPECT_NE(dynamic_cast<LookAtTargetState*>(walker->StateMachine()->CurrentState()), nullptr);
    walker->Tick();  // the look is done at once
    walker->Tick();
    EXPECT_NE(dynamic_cast<MoveToNextWaypointState*>(walker->StateMachine()->CurrentState()), nullptr);
    EXPECT_EQ(walker->CurrentWaypointIndex, 1);
}

TEST_F(PathTest, APauseWinsOverEveryOtherTransitionAndResumesTowardTheSamePoint) {
    PathingController* path = Path(3, PathTypes::Loop);
    NpcPathController* walker = WalkerOn(path);
    BaseMovement* mover = walker->BaseMovement();
    // Standing on point 0 makes the look and the pause both possible in the same tick, which is
    // what puts their priority to the test.
    mover->Agent()->Warp({2, 0, 0});  // the move state would go on to the look
    walker->SetPause(true);
    walker->Tick();
    EXPECT_NE(dynamic_cast<PauseState*>(walker->StateMachine()->CurrentState()), nullptr);
    EXPECT_TRUE(mover->Agent()->isStopped()) << "leaving the move state stops the agent";
    EXPECT_EQ(walker->CurrentWaypointIndex, 0);

    // Moves the agent 2 units away from point 0 again. Left on the point, it would be in range on
    // resuming, and the move state could give way to the look.
    mover->Agent()->Warp({0, 0, 0});
    walker->SetPause(false);
    walker->Tick();
    EXPECT_NE(dynamic_cast<MoveToNextWaypointState*>(walker->StateMachine()->CurrentState()), nullptr);
    EXPECT_EQ(mover->Agent()->destination(), glm::vec3(2, 0, 0));
}

TEST_F(PathTest, APauseWhileLookingLeavesThePoint) {
    // Unlike the test without StopAndLook, the look must still be running after the second tick,
    // so that the pause interrupts it.
    PathingController* path = Path(3, PathTypes::Loop, {{"StopAndLook", true}, {"_lookDuration", {5.0, 5.0}}});
    path->CurrentPathpoint(0)->SetPointOfInterest(GameObject::Create("Shop Window")->transform());
    NpcPathController* walker = WalkerOn(path);
    walker->BaseMovement()->Agent()->Warp({2, 0, 0});
    walker->Tick();
    walker->Tick();
    ASSERT_NE(dynamic_cast<LookAtTargetState*>(walker->StateMachine()->CurrentState()), nullptr);
    walker->SetPause(true);
    walker->Tick();
    EXPECT_EQ(walker->CurrentWaypointIndex, 1) << "the look's exit moves the index on";
    walker->SetPause(false);
    walker->Tick();
    // The index went from 0 to 1 when the look was cut short, so the walker resumes toward x = 4.
    // A pause during the move state keeps the old point instead.
    EXPECT_EQ(walker->BaseMovement()->Agent()->destination(), glm::vec3(4, 0, 0));
}

TEST_F(PathTest, AResetPathTeleportsToItsStartOrPausesAtItsEnd) {
    for (bool teleport : {true, false}) {
        SCOPED_TRACE(teleport ? "teleporting" : "pausing");
        PathingController* path = Path(2, PathTypes::Reset);
        NpcPathController* walker = WalkerOn(path);
        testsupport::SetFields(*walker, {{"_teleportToStartOnFinish", teleport}});
        int finished = 0;
        Subscription sub = walker->FinishedRoute.Subscribe([&](NpcPathController* w) {
            EXPECT_EQ(w, walker);
            ++finished;
        });
        // Index 1 is the last of two points, and the warp to x = 4 puts the agent on it, so the
        // route's end is three ticks away.
        walker->CurrentWaypointIndex = 1;
        walker->BaseMovement()->Agent()->Warp({4, 0, 0});
        walker->Tick();  // look
        walker->Tick();  // done
        walker->Tick();  // leave the last point
        // FinishedRoute is raised once in both cases; the field decides just what follows.
        // Teleporting returns the walker to index 0 at x = 2, while pausing leaves it on index 1.
        EXPECT_EQ(finished, 1);
        if (teleport) {
            EXPECT_EQ(walker->CurrentWaypointIndex, 0);
            EXPECT_EQ(walker->transform()->position(), glm::vec3(2, 0, 0));
        } else {
            EXPECT_EQ(walker->CurrentWaypointIndex, 1);
            EXPECT_TRUE(walker->Paused());
        }
    }
}

}  // namespace
