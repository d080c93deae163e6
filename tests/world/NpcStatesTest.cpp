/*
 * Drives the states of a non-player character by hand, calling OnEnter, Tick and OnExit directly,
 * and reads the result from the walker's agent, animator, rotation and move delay. The first test
 * runs two of the states inside a real state machine through a small controller. Ticking a state
 * and stepping the world are separate here: a state gives its order in Tick, and turning or
 * waiting needs steps as well. Targets are bare transforms and paths are built point by point, so
 * the expected positions and angles follow from simple numbers.
 */
#include "engine/Time.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/PlayerWorld.h"
#include "world/npc/NpcLookAt.h"
#include "world/npc/PrankelStateMachineController.h"
#include "world/npc/paths/PathingController.h"
#include "world/npc/states/IdleState.h"
#include "world/npc/states/InteractionState.h"
#include "world/npc/states/LookAtState.h"
#include "world/npc/states/LookAtWaypointTargetState.h"
#include "world/npc/states/MoveToState.h"
#include "world/npc/states/MoveToWaypointState.h"
#include "world/npc/states/ReactionState.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;
using namespace game;

namespace {

/// The smallest controller: idles facing its target until triggered, then walks to it.
class ChaseController : public PrankelStateMachineController {
public:
    // Init hands this to both states as it builds them, so it has to be set before Init is called.
    Transform* Goal = nullptr;
    int Inits = 0;
    // The controller owns both states; the machine is given only raw pointers to them.
    std::unique_ptr<IdleState> Idle;
    std::unique_ptr<MoveToState> Chase;

    void Init() override {
        ++Inits;
        // The old machine is replaced before the states are, so on a second Init it is gone by the
        // time the states it pointed to are freed.
        _stateMachine = std::make_unique<qvtools::statemachine::StateMachine>();
        Idle = std::make_unique<IdleState>(Character(), Goal);
        Chase = std::make_unique<MoveToState>(Character(), Goal, false);
        // Reading the trigger also clears it, so one call of Trigger allows one transition and a
        // later return to idle would wait for a new one.
        _stateMachine->AddTransition(Idle.get(), Chase.get(), [this] {
            bool go = ShouldTrigger;
            ShouldTrigger = false;
            return go;
        });
        _stateMachine->SetState(Idle.get());
    }
};

class NpcStatesTest : public playertest::PlayerWorld {
protected:
    // The walker stands at the origin, so the x of a spot on the x axis is also its distance.
    NpcStatesTest() {
        FlatGround();
        npc = Walker();
        Step();
    }
    Character* Person() const { return npc->gameObject()->GetComponent<Character>(); }
    static Transform* Spot(const glm::vec3& at, const char* name = "Spot") {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        return go->transform();
    }
    PathingController* Path(int points, bool stopAndLook = false) {
        auto* path = GameObject::Create("Path")->AddComponent<PathingController>();
        std::vector<Pathpoint*> list;
        // Points stand two units apart starting at x = 2: a path of three has them at 2, 4 and 6.
        // With zero points the loop does not run and the path is empty.
        for (int i = 0; i < points; ++i) list.push_back(Spot({2.0f * static_cast<float>(i + 1), 0, 0})->gameObject()->AddComponent<Pathpoint>());
        path->SetPathpoints(list);
        path->SetStopAndLook(stopAndLook);
        return path;
    }
    // In degrees: 0 faces along +z, 90 along +x and 180 along -z, which is what the turning tests
    // rely on.
    float Yaw() const { return npc->transform()->eulerAngles().y; }

    BaseMovement* npc;
};

TEST_F(NpcStatesTest, AControllerDoesNothingUntilInitAndEachInitStartsAFreshMachine) {
    auto* controller = npc->gameObject()->AddComponent<ChaseController>();
    EXPECT_EQ(controller->Character(), Person());
    EXPECT_EQ(controller->Player(), Person()) << "the walker is the scene's only player";
    // Before Init there is no machine, and Tick must cope with that instead of creating one.
    controller->Tick();
    EXPECT_EQ(controller->StateMachine(), nullptr);

    controller->Goal = Spot({0, 0, 5});
    controller->Init();
    controller->Trigger();
    // This single tick evaluates the idle transition, which finds the trigger set and moves on to
    // the chase.
    controller->Tick();
    EXPECT_EQ(controller->StateMachine()->CurrentState(), controller->Chase.get());
    EXPECT_FALSE(controller->ShouldTrigger) << "the condition that read the trigger cleared it";

    // Init is called again while the chase is running. The states are new objects, so the
    // comparison below is with the new idle state.
    controller->Init();
    EXPECT_EQ(controller->StateMachine()->CurrentState(), controller->Idle.get()) << "a replay starts at the beginning";
}

TEST_F(NpcStatesTest, MoveToArrivesWithinTwoTenthsAndNeedsATarget) {
    struct Case {
        const char* name;
        float distance;
        bool arrived;
    };
    // The limit itself counts as arrived: 0.2 is reached and 0.21 is not.
    const Case cases[] = {{"on the spot", 0.0f, true}, {"at 0.2", 0.2f, true}, {"at 0.21", 0.21f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveToState state(Person(), Spot({c.distance, 0, 0}), false);
        EXPECT_EQ(state.AtTarget(), c.arrived);
    }
    MoveToState none(Person(), nullptr, false);
    EXPECT_FALSE(none.AtTarget());
    EXPECT_FALSE(none.AtTarget(100.0f)) << "no target is never reached, whatever the distance";
    // No expectation follows these three calls; the test is that they get through with a null
    // target.
    none.OnEnter();
    none.Tick();
    none.OnExit();
}

TEST_F(NpcStatesTest, MoveToFollowsAMovingTargetAndStopsOnExit) {
    Transform* goal = Spot({0, 0, 3});
    MoveToState state(Person(), goal, false);
    state.OnEnter();
    EXPECT_FALSE(npc->Agent()->isStopped());
    // The target moves after the state was entered, so the new destination can only come from Tick
    // reading the position again. No step runs, so this checks the order given and not the
    // distance walked.
    goal->SetPosition({3, 0, 0});
    state.Tick();
    EXPECT_EQ(npc->Agent()->destination(), glm::vec3(3, 0, 0));
    state.OnExit();
    EXPECT_TRUE(npc->Agent()->isStopped());
}

TEST_F(NpcStatesTest, IdleAndLookAtTurnTowardTheirTargetOrStandStill) {
    IdleState idle(Person(), Spot({5, 0, 0}));
    // Each round ticks the state and then steps the world, and 120 rounds give the turn time to
    // finish within one degree.
    for (int i = 0; i < 120; ++i) {
        idle.Tick();
        Step();
    }
    EXPECT_NEAR(Yaw(), 90.0f, 1.0f);

    LookAtState look(Person(), nullptr);
    look.Tick();
    EXPECT_NEAR(Yaw(), 90.0f, 1.0f) << "no target: nothing turns";
    // The target can be given after construction. This one lies behind the starting direction, so
    // the walker turns on from 90 to 180.
    look.UpdateTarget(Spot({0, 0, -5}));
    for (int i = 0; i < 120; ++i) {
        look.Tick();
        Step();
    }
    EXPECT_NEAR(Yaw(), 180.0f, 1.0f);
}

TEST_F(NpcStatesTest, TheLookAtAPathTargetIsDoneOnItsFirstTickWithNothingToLookAt) {
    struct Case {
        const char* name;
        bool stopAndLook;
        bool pointOfInterest;
        bool doneAtOnce;
    };
    // A look is worth waiting for only when the path stops and the point also has something to
    // look at; the first two rows each lack one of these.
    const Case cases[] = {{"the path does not stop", false, true, true},
                          {"the point has nothing to look at", true, false, true},
                          {"a look with a target waits", true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathingController* path = Path(2, c.stopAndLook);
        // Both values of the duration are one second, so a single tick with no step cannot use it
        // up in the row that waits.
        testsupport::SetFields(*path, {{"_lookDuration", {1.0, 1.0}}});
        if (c.pointOfInterest) path->CurrentPathpoint(0)->SetPointOfInterest(Spot({0, 0, 9}));
        LookAtWaypointTargetState state(Person(), path);
        state.OnEnter();
        state.Tick();
        EXPECT_EQ(state.IsDone, c.doneAtOnce);
    }
}

TEST_F(NpcStatesTest, WaypointStatesOnAnEmptyPathDoNothing) {
    PathingController* empty = Path(0);
    MoveToWaypointState move(Person(), empty);
    move.OnEnter();
    // Either answer will do: a stopped agent or one without a path shows that it was not sent
    // anywhere.
    EXPECT_TRUE(npc->Agent()->isStopped() || !npc->Agent()->hasPath());
    move.OnExit();
    LookAtWaypointTargetState look(Person(), empty);
    look.OnEnter();
    EXPECT_EQ(look.LookTarget(), nullptr);
    look.Tick();
    // Being done straight away keeps an empty path from holding a character in this state.
    EXPECT_TRUE(look.IsDone);
}

TEST_F(NpcStatesTest, MoveToWaypointWalksToThePathsCurrentPoint) {
    PathingController* path = Path(3);
    // The index counts from zero, so 2 is the third point, at 2 * (2 + 1) = 6.
    path->CurrentIndex = 2;
    MoveToWaypointState state(Person(), path);
    state.OnEnter();
    EXPECT_EQ(npc->Agent()->destination(), glm::vec3(6, 0, 0));
}

TEST_F(NpcStatesTest, AnInteractionPlaysAndActsOnceOnEntryAndHoldsForOneAndAHalfSeconds) {
    int actions = 0;
    // The second argument is what the interaction does, and the null is its target to face.
    InteractionState state(Person(), [&] { ++actions; }, nullptr);
    state.OnEnter();
    // Leaving at once shows that exit does not run the action a second time. The hold checked
    // below also outlasts the state, because the walker itself carries the delay.
    state.OnExit();
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(npc->GetAnimator()->IsTriggerSet("Interaction"));
    state.Tick();  // no target: nothing to face
    Step();
    EXPECT_TRUE(npc->MoveDelay());
    // Together with the step before it this passes the hold of 1.5 seconds, so the walker may move
    // again.
    StepSeconds(1.5);
    EXPECT_FALSE(npc->MoveDelay());
}

TEST_F(NpcStatesTest, AReactionPlaysItsTriggerAndHoldsForItsDelay) {
    // The reaction is an enum value and the animator trigger has the same name; the last argument
    // is the hold in seconds.
    ReactionState state(Person(), CharacterReaction::Laugh, 0.5f);
    state.OnEnter();
    EXPECT_TRUE(npc->GetAnimator()->IsTriggerSet("Laugh"));
    Step();
    EXPECT_TRUE(npc->MoveDelay());
    StepSeconds(0.5);
    EXPECT_FALSE(npc->MoveDelay());
}

TEST_F(NpcStatesTest, NpcLookAtScalesItsAnglesEveryFrameEvenWithoutATarget) {
    GameObject* head = GameObject::Create("Head");
    auto* look = head->AddComponent<NpcLookAt>();
    // Each axis of the angles is multiplied by the modifier, so a yaw of 70 becomes 70 * 0 = 0.
    look->SetModifier({1, 0, 1});
    head->transform()->SetEulerAngles({0, 70, 0});
    Step();
    EXPECT_NEAR(head->transform()->eulerAngles().y, 0.0f, 1e-3f);
    // A second turn checks that the scaling runs on every frame and not just once.
    head->transform()->SetEulerAngles({0, 40, 0});
    Step();
    EXPECT_NEAR(head->transform()->eulerAngles().y, 0.0f, 1e-3f) << "zeroed again the next frame";

    look->SetModifier({0, 1, 0});
    // The target lies along +x and three units up, so aiming at it gives a yaw of 90 and some
    // pitch. The modifier's zero for x removes the pitch.
    look->SetTarget(Spot({5, 3, 0}));
    Step();
    glm::vec3 angles = head->transform()->eulerAngles();
    EXPECT_NEAR(angles.y, 90.0f, 1e-3f);
    EXPECT_NEAR(angles.x, 0.0f, 1e-3f) << "only the yaw of the aim is kept";
}

}  // namespace
