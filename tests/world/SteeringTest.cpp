/*
 * Drives a character with stick input and with scripted walks, and reads back its navigation
 * agent, stun state, facing and speed. The fixture sets up flat ground and one walker, and logs
 * its Transitioning events in order: false when a walk takes the controls away, true when they
 * return. Stick calls act on the mover directly, while walks, stuns and delays need engine time to
 * pass. The walk's finishing rule is also tested alone without frames, and a tank covers the
 * variant that turns a turret and barrel.
 */
#include "engine/Time.h"
#include "support/PlayerWorld.h"
#include "support/ContentSnippet.h"
#include "world/character/MoveTransition.h"
#include "world/character/TankMovement.h"

#include <gtest/gtest.h>
#include <vector>

using namespace engine;
using namespace game;

namespace {

/// Feeds the mover a stick value every frame from its own Update.
class StickFeeder : public Component {
public:
    // A Ref reads as null once its target is destroyed, so Update can test it before the call.
    Ref<BaseMovement> mover;
    glm::vec3 value{0.0f};
    // Lets a test stop the input while the feeder stays alive, which shows how long the last value
    // keeps its effect.
    bool feeding = false;
    void Update() override {
        if (feeding && mover) mover->ProcessMove(value);
    }
};

class SteeringTest : public playertest::PlayerWorld {
protected:
    SteeringTest() {
        FlatGround();
        mover = Walker();
        // Subscribed before the first step so that no early event is missed. The lambda writes to
        // this fixture's list.
        sub = mover->Transitioning.Subscribe([this](bool show) { transitions.push_back(show); });
        Step();
    }
    Transform* Spot(const glm::vec3& at, float yaw = 0.0f) {
        GameObject* spot = GameObject::Create("Spot");
        spot->transform()->SetPosition(at);
        spot->transform()->SetEulerAngles({0, yaw, 0});
        return spot->transform();
    }

    BaseMovement* mover;
    std::vector<bool> transitions;
    // Declared after the list it writes to, so it is destroyed before that list.
    Subscription sub;
};

TEST_F(SteeringTest, AStickPointingBehindSlowsThatFrameToATenthWhicheverUpdatesFirst) {
    struct Case {
        const char* name;
        glm::vec3 stick;
        float factor;
    };
    // The last two sticks have a negative z and cut the speed from 4 to 0.4. Straight sideways is
    // at a right angle to the facing, not behind it, and keeps the full speed.
    const Case cases[] = {
        {"ahead", {0, 0, 1}, 1.0f},
        {"sideways", {1, 0, 0}, 1.0f},
        {"behind", {0, 0, -1}, 0.1f},
        {"behind and aside", {0.6f, 0, -0.8f}, 0.1f},
    };
    // The feeder is created once before the walker and once after it, so the slow-down has to hold
    // whichever of the two updates first in the frame.
    for (bool feederFirst : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (feederFirst ? ", stick first" : ", mover first"));
            StickFeeder* feeder = nullptr;
            if (feederFirst) feeder = GameObject::Create("Stick")->AddComponent<StickFeeder>();
            // Each case gets its own walker, so no speed or path from an earlier case carries
            // over.
            BaseMovement* m = Walker();
            if (!feederFirst) feeder = GameObject::Create("Stick")->AddComponent<StickFeeder>();
            feeder->mover = m;
            feeder->value = c.stick;
            feeder->feeding = true;
            Step();
            EXPECT_NEAR(AgentSpeed(m), 4.0f * c.factor, 1e-4f);
            feeder->feeding = false;
            Step();
            EXPECT_FLOAT_EQ(AgentSpeed(m), 4.0f) << "the slow-down lasts one frame";
        }
    }
}

TEST_F(SteeringTest, TheStickStartsSteersOneUnitAheadAndEndsTheWalk) {
    mover->ProcessEnd();
    EXPECT_TRUE(mover->Agent()->isStopped());
    mover->ProcessStart();
    EXPECT_FALSE(mover->Agent()->isStopped());
    // The stick's length of 5 is divided out, 3 / 5 and 4 / 5, so from the origin the goal is
    // (0.6, 0, 0.8), one unit away however far the stick is pushed.
    mover->ProcessMove({3, 0, 4});
    glm::vec3 goal = mover->Agent()->destination();
    EXPECT_NEAR(goal.x, 0.6f, 1e-4f);
    EXPECT_NEAR(goal.z, 0.8f, 1e-4f);
    // The agent needs a few frames to pick up speed before its velocity says anything.
    Step(5);
    EXPECT_GT(glm::length(mover->Agent()->velocity()), 0.5f);
    mover->ProcessEnd();
    EXPECT_TRUE(mover->Agent()->isStopped());
    EXPECT_FALSE(mover->Agent()->hasPath());
    EXPECT_FLOAT_EQ(mover->GetAnimator()->GetFloat("Forward"), 0.0f);
}

TEST_F(SteeringTest, AStunOrAMoveDelayIgnoresTheStick) {
    // The stun comes before ProcessStart, so the start must leave the agent stopped too, not just
    // ignore the move.
    mover->Stun(1.0f);
    mover->ProcessStart();
    mover->ProcessMove({1, 0, 0});
    EXPECT_TRUE(mover->Agent()->isStopped());
    EXPECT_FALSE(mover->Agent()->hasPath());
    // Slightly longer than the stun, so that the delay below is what blocks the steering.
    StepSeconds(1.05);

    mover->SetMoveDelay(0.5f);
    Step();
    mover->ProcessMove({1, 0, 0});
    EXPECT_FALSE(mover->Agent()->hasPath()) << "steering waits out the delay";
    StepSeconds(0.5);
    mover->ProcessMove({1, 0, 0});
    EXPECT_TRUE(mover->Agent()->hasPath());
}

TEST_F(SteeringTest, TheWalkFinishesOnlyAfterASecondAndWithinAQuarterUnit) {
    struct Case {
        const char* name;
        float seconds;
        float distance;
        bool finished;
    };
    // The table pins both edges: exactly 1 s is long enough, while a distance of exactly 0.25 is
    // still too far. Both conditions must hold, so waiting 2 s does not make up for being 0.3
    // away.
    const Case cases[] = {
        {"there but too soon", 0.99f, 0.0f, false},
        {"a second and close", 1.0f, 0.2f, true},
        {"long but not close", 2.0f, 0.3f, false},
        {"a quarter unit is not within", 1.0f, 0.25f, false},
    };
    Transform* target = Spot({0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The walk object is built directly and told how much time has passed. With the target at
        // the origin, the x given to IsFinished is the distance itself.
        MoveTransition walk(target, false);
        walk.Advance(c.seconds);
        EXPECT_EQ(walk.IsFinished({c.distance, 0, 0}), c.finished);
    }
}

TEST_F(SteeringTest, AWalkToANearbySpotStillLastsASecondAndLeavesTheControlsHidden) {
    // The spot is 0.1 away, inside the quarter unit from the start, so the one-second minimum
    // alone keeps the walk going: still on at 0.95 s, over at 1.05 s.
    mover->MoveTransition(Spot(At(mover) + glm::vec3(0.1f, 0, 0), 90.0f));
    EXPECT_TRUE(mover->Transition());
    EXPECT_EQ(transitions, (std::vector<bool>{false}));
    StepSeconds(0.95);
    EXPECT_TRUE(mover->Transition());
    StepSeconds(0.1);
    EXPECT_FALSE(mover->Transition());
    StepSeconds(0.2);
    EXPECT_NEAR(mover->transform()->eulerAngles().y, 90.0f, 0.5f) << "turned to the spot's facing";
    EXPECT_EQ(transitions, (std::vector<bool>{false})) << "without finishWhenDone the controls wait for FinishMove";
    mover->gameObject()->GetComponent<Player>()->FinishMove();
    EXPECT_EQ(transitions, (std::vector<bool>{false, true}));
}

TEST_F(SteeringTest, AWalkWalksToItsTargetAndFinishesWhenAskedTo) {
    Transform* door = Spot({0, 0, 4});
    // The second argument asks the walk to finish by itself, so true is logged here without a call
    // to FinishMove.
    mover->gameObject()->GetComponent<Player>()->MoveTo(door, true);
    StepSeconds(3.0);
    EXPECT_FALSE(mover->Transition());
    EXPECT_LT(glm::distance(At(mover), glm::vec3(0, 0, 4)), 0.25f);
    EXPECT_EQ(transitions, (std::vector<bool>{false, true}));
}

TEST_F(SteeringTest, EndingAWalkDuringAStunLeavesTheStunToEndOnTime) {
    mover->MoveTransition(Spot({0, 0, 5}));
    Step(10);
    mover->Stun(1.0f);
    // Ends the walk while the stun has its full second left. The stun must survive this and still
    // run out on time: present after 0.9 s, gone after 1.1 s.
    mover->FinishTransition();
    EXPECT_FALSE(mover->Transition());
    EXPECT_TRUE(mover->Stunned());
    StepSeconds(0.9);
    EXPECT_TRUE(mover->Stunned());
    StepSeconds(0.2);
    EXPECT_FALSE(mover->Stunned());
    mover->ProcessStart();
    mover->ProcessMove({1, 0, 0});
    EXPECT_TRUE(mover->Agent()->hasPath()) << "the player steers again";
}

TEST_F(SteeringTest, ATankTurnsItsTurretSidewaysAndRaisesItsBarrelWithinTwentyDegrees) {
    GameObject* tank = testsupport::BuildFromJson(
        {{"name", "Tank"},
         {"components",
          {{{"type", "TankMovement"},
            {"_movementConfig", "movement/SkateMovement"},
            {"_turret", "Tank/Turret"},
            {"_barrel", "Tank/Turret/Barrel"}}}},
         {"children", {{{"name", "Turret"}, {"children", {{{"name", "Barrel"}}}}}}}});
    // Hides the fixture's walker of the same name; the rest of the test means the tank.
    auto* mover = tank->GetComponent<TankMovement>();
    Transform* turret = tank->transform()->Find("Turret");
    Transform* barrel = tank->transform()->Find("Turret/Barrel");
    // One frame of half a second sets the frame time that the ProcessMove calls below work with.
    // No frame passes between them, so each counts as another half second.
    Step(1, 0.5f);
    // With x at 1 and z at 0.5 the turret turns 6 x 0.5 = 3 degrees and the barrel stays level.
    mover->ProcessMove({1, 0, 0.5f});
    EXPECT_NEAR(turret->eulerAngles().y, 3.0f, 1e-3f) << "style speed 6 for half a second";
    EXPECT_NEAR(barrel->localEulerAngles().z, 0.0f, 1e-3f);
    mover->ProcessMove({0, 0, -1});
    EXPECT_NEAR(barrel->localEulerAngles().z, 0.0f, 1e-3f) << "never below level";
    // The last call below lowers the barrel by 7.5 degrees, from 20 to 12.5. Four rises of that
    // size would reach 30, so the limit is what holds it at 20.
    for (int i = 0; i < 4; ++i) mover->ProcessMove({0.2f, 0, 1});
    EXPECT_NEAR(barrel->localEulerAngles().z, 20.0f, 1e-3f);
    mover->ProcessMove({0, 0, -1});
    EXPECT_NEAR(barrel->localEulerAngles().z, 12.5f, 1e-3f);
}

}  // namespace
