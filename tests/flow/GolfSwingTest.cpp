/*
 * Plays whole golf swings, by the player and by an NPC golfer: the walk up, the aiming, the
 * delayed strike, the roll and the return of the controls. The ball is at the centre: it holds its
 * current golfer, takes that golfer as a child while aiming, and lets go on the strike or before
 * its own removal. A player's swing runs in a fixed order: a golfer in reach, Action, a wait until
 * Aiming, ProcessMove, then ProcessEnd. The other tests cover who is credited with a sunk ball and
 * how hard an NPC hits.
 */
#include "flow/hud/PlayerControlsView.h"
#include "flow/kits/golf/GolfBall.h"
#include "flow/kits/golf/GolfHole.h"
#include "flow/kits/golf/Golfer.h"
#include "world/interaction/InteractionManager.h"
#include "world/character/Movement.h"
#include "world/throwing/AimAbility.h"

#include "engine/content/ContentStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "support/ContentSnippet.h"
#include "support/GameRoot.h"
#include "support/PlayerWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;
using namespace game;

namespace {

constexpr float kStep = 0.02f;

/// The fixture's HUD over a walking player that can aim, on flat ground, and a ball with its
/// reach volume, stance spot, lofted driving angle and aim line.
class GolfSwingTest : public playertest::PlayerWorld {
protected:
    GolfSwingTest() {
        FlatGround();
        interactions = testsupport::MakeGameRoot({"InteractionManager"})->GetComponentInChildren<InteractionManager>();
        view = ContentStore::Instance().Instantiate("Controls")->GetComponent<PlayerControlsView>();
    }

    // Also sets mover, which the tests read later. The two steps let the ball's reach volume
    // notice the walker, so a ball made before this call already has its golfer when it returns.
    AimAbility* Player(const glm::vec3& at) {
        mover = Walker(at);
        AimAbility* aim = mover->gameObject()->AddComponent<AimAbility>();
        Step(2, kStep);
        return aim;
    }

    /// The fixture's ball at the origin, its stance spot moved where asked.
    static GolfBall* Ball(const glm::vec3& stance = {0, 0, -1}) {
        GameObject* made = ContentStore::Instance().Instantiate("GolfBall");
        // The stance is local to the ball; the default puts the golfer one unit behind it for a
        // shot along +z.
        made->transform()->Find("Stance")->SetLocalPosition(stance);
        return made->GetComponent<GolfBall>();
    }

    /// An NPC golfer that places the fixture's ball, facing +z.
    Golfer* NpcGolfer(const glm::vec3& at) {
        // The body is kinematic and has no gravity, so physics forces do not push the golfer about
        // while its agent walks it.
        return testsupport::BuildFromJson<Golfer>(
            {{"name", "Golfer"},
             {"position", {at.x, at.y, at.z}},
             {"components",
              {{{"type", "NavMeshAgent"}, {"_radius", 0.4}},
               {{"type", "Rigidbody"}, {"_isKinematic", true}, {"_useGravity", false}},
               {{"type", "Animator"}},
               {{"type", "BaseMovement"}, {"_movementConfig", "movement/PlayerMovement"}},
               {{"type", "Character"}},
               {{"type", "AimAbility"}},
               {{"type", "Golfer"}, {"_golfBallTemplate", "GolfBall"}}}}});
    }

    /// Steps until the ball is aimed at, at most the seconds given.
    void StepUntilAiming(GolfBall* ball, double seconds) {
        // Running out of time is not a failure here, so a caller that needs the ball aimed at must
        // assert Aiming afterwards.
        for (double t = 0; t < seconds && !ball->Aiming(); t += kStep) Step(1, kStep);
    }

    InteractionManager* interactions;
    PlayerControlsView* view;
    BaseMovement* mover = nullptr;
};

TEST_F(GolfSwingTest, ThePlayerWalksUpAimsWithTheStickAndDrivesAlongTheLoftThenTheBallRests) {
    GolfBall* ball = Ball();
    // This is 0.2 behind the stance at z = -1: within the ball's reach, but still with a short
    // walk to make.
    AimAbility* aim = Player({0, 0, -1.2f});
    ASSERT_EQ(ball->Golfer(), aim) << "in reach, the player addresses the ball";
    EXPECT_EQ(interactions->Current(), ball);

    ball->Action();
    EXPECT_FALSE(view->Active()) << "no stick while walking up";
    EXPECT_EQ(mover->GetMovementConfig(), Config("SkateMovement"));
    EXPECT_EQ(ball->LastPersonHit(), aim);
    StepUntilAiming(ball, 3.0);
    ASSERT_TRUE(ball->Aiming());
    // While aiming, the golfer hangs under the ball and pivots on it. Parent, pivot and the
    // anchored list all have to be undone on release, which is checked after ProcessEnd.
    EXPECT_EQ(mover->transform()->parent(), ball->transform());
    EXPECT_EQ(aim->Pivot(), ball->transform());
    EXPECT_EQ(ball->Anchored().size(), 1u);
    EXPECT_TRUE(view->Active());
    EXPECT_EQ(view->Joystick()->OverrideMover(), aim);

    aim->ProcessMove({0, 0, 0.5f});
    Step(1, kStep);
    // A stick of 0.5 gives a power of 5, half of this ball's full 10.
    EXPECT_NEAR(glm::length(ball->Power() - glm::vec3(0, 0, 5)), 0.0f, 1e-4f) << "half the stick, half a drive";
    LineRenderer* line = ball->transform()->Find("Line")->gameObject()->GetComponent<LineRenderer>();
    EXPECT_TRUE(line->enabled());
    // Point 1 is the far end of the line, drawn 0.1 above the ball's position plus its power.
    const glm::vec3 tip = ball->transform()->position() + ball->Power() + glm::vec3(0, 0.1f, 0);
    EXPECT_NEAR(glm::length(line->GetPosition(1) - tip), 0.0f, 1e-3f) << "the line ends where the power points";

    aim->ProcessEnd();
    EXPECT_EQ(mover->transform()->parent(), nullptr) << "back where it came from";
    EXPECT_EQ(aim->Pivot(), aim->transform());
    EXPECT_TRUE(ball->Anchored().empty());
    // Letting go of the stick frees the golfer at once, but the ball is struck later. It is still
    // at rest after 0.26 seconds and moving by 0.36, so the strike falls between the two checks.
    StepSeconds(0.26, kStep);
    EXPECT_LT(ball->Speed(), 1e-4f) << "the club is still coming down";
    StepSeconds(0.1, kStep);
    const glm::vec3 loft = ball->DrivingAngle()->forward();
    ASSERT_GT(ball->Speed(), 1.0f);
    // A dot product above 0.999 allows under three degrees between the ball's path and the driving
    // angle, so the shot follows the loft and not the flat aim line.
    EXPECT_GT(glm::dot(glm::normalize(ball->Rigidbody()->velocity()), loft), 0.999f);
    EXPECT_GT(loft.y, 0.4f) << "a drive leaves the ground";
    EXPECT_EQ(view->Joystick()->OverrideMover(), nullptr);
    // By 0.44 seconds after release the ball has dropped its golfer, and the walker has its agent
    // and usual movement back. LastPersonHit outlives Golfer and is kept until the ball stops.
    StepSeconds(0.08, kStep);
    EXPECT_EQ(ball->Golfer(), nullptr);
    EXPECT_TRUE(mover->Agent()->enabled());
    EXPECT_EQ(mover->GetMovementConfig(), Config("PlayerMovement"));
    EXPECT_EQ(ball->LastPersonHit(), aim) << "still rolling";

    StepSeconds(3.0, kStep);
    EXPECT_LT(ball->Speed(), 1e-4f);
    // Coming to rest makes the ball kinematic again and clears who hit it, yet leaves it active
    // for the next shot.
    EXPECT_TRUE(ball->Rigidbody()->isKinematic());
    EXPECT_EQ(ball->LastPersonHit(), nullptr) << "a ball at rest belongs to nobody";
    EXPECT_TRUE(ball->Active());
}

TEST_F(GolfSwingTest, AWalkUpThatNeverArrivesGivesUpAfterFiveSecondsAndHandsTheControlsBack) {
    GolfBall* ball = Ball({0, 3, 0});  // out of any walker's reach
    AimAbility* aim = Player({0, 0, -1.2f});
    ball->Action();
    // The checks at 4.9 and 5.1 seconds sit on either side of the five-second limit. Only the walk
    // is given up: the ball then goes on to aiming, with the joystick handed to the golfer, as if
    // he had arrived.
    StepSeconds(4.9, kStep);
    EXPECT_FALSE(ball->Aiming());
    EXPECT_FALSE(view->Active());
    StepSeconds(0.2, kStep);
    EXPECT_TRUE(ball->Aiming());
    EXPECT_TRUE(view->Active());
    EXPECT_EQ(view->Joystick()->OverrideMover(), aim);
}

TEST_F(GolfSwingTest, ABallRemovedUnderAnAimingGolferLetsGoOfItFirst) {
    GolfBall* ball = Ball();
    AimAbility* aim = Player({0, 0, -1.2f});
    ball->Action();
    StepUntilAiming(ball, 3.0);
    ASSERT_TRUE(ball->Aiming());
    Ref<GolfBall> removed(ball);
    // The golfer is a child of the ball at this point, and destroying a parent takes its children
    // along. The ball must therefore unparent him before it goes, and give back pivot, agent,
    // movement and joystick too.
    ball->Remove(0.5f);
    StepSeconds(0.6, kStep);
    ASSERT_FALSE(removed);
    ASSERT_TRUE(Ref<BaseMovement>(mover)) << "the golfer does not go with the ball";
    EXPECT_EQ(mover->transform()->parent(), nullptr);
    EXPECT_EQ(aim->Pivot(), aim->transform());
    EXPECT_TRUE(mover->Agent()->enabled());
    EXPECT_EQ(mover->GetMovementConfig(), Config("PlayerMovement"));
    EXPECT_TRUE(view->Active());
    EXPECT_EQ(view->Joystick()->OverrideMover(), nullptr);
}

TEST_F(GolfSwingTest, AGolfersOwnShotSinksAsItsOwnAndAnyOtherPushAsTheCourses) {
    struct Case {
        bool ownShot;
        const char* label;
    };
    // Both passes roll the same owned ball into the same hole; only SetGolfer differs. With a
    // golfer set, the owner hears true and GolferBallInHole fires. Without one, the owner hears
    // false and BallInHole fires. Exactly one of those two hole events is raised in each pass.
    for (const Case& c : {Case{true, "the golfer's own shot"}, Case{false, "a ball at rest pushed in"}}) {
        SCOPED_TRACE(c.label);
        GameObject* hole = testsupport::BuildFromJson(
            {{"name", "Hole"},
             {"position", {0.35, 0, 0}},
             {"components", {{{"type", "BoxCollider"}, {"_isTrigger", true}, {"_size", {0.4, 0.4, 0.4}}}, {{"type", "GolfHole"}}}}});
        auto* golfer = testsupport::BuildFromJson<Golfer>(
            {{"name", "Golfer"}, {"position", {0, 0, 5}}, {"components", {{{"type", "AimAbility"}}, {{"type", "Golfer"}}}}});
        GolfBall* ball = Ball();
        ball->SetOwner(golfer);
        if (c.ownShot) ball->SetGolfer(golfer->Aim());
        std::vector<bool> finished;
        int own = 0;
        int course = 0;
        auto f = golfer->FinishedHole.Subscribe([&](bool b) { finished.push_back(b); });
        auto o = GolfHole::GolferBallInHole.Subscribe([&](GolfBall*) { ++own; });
        auto s = GolfHole::BallInHole.Subscribe([&](GolfBall*) { ++course; });
        Step(1, kStep);
        // A ball at rest is held kinematic, and a kinematic body is not carried along by a
        // velocity, so it is released first. The speed of 1.5 is under the limit of two for
        // sinking.
        ball->Rigidbody()->SetIsKinematic(false);
        ball->Rigidbody()->SetVelocity({1.5f, 0, 0});
        StepSeconds(1.5, kStep);
        EXPECT_TRUE(ball->BallInHole());
        EXPECT_EQ(finished, std::vector<bool>{c.ownShot});
        EXPECT_EQ(own, c.ownShot ? 1 : 0);
        EXPECT_EQ(course, c.ownShot ? 0 : 1);
        Object::Destroy(ball->gameObject());
        Object::Destroy(golfer->gameObject());
        Object::Destroy(hole);
        Step();
    }
}

TEST_F(GolfSwingTest, AnNpcGolferStoppedBeforeItPlacesItsBallStillWalksUpToIt) {
    Golfer* golfer = NpcGolfer({0, 0, 0});
    Step(1, kStep);
    // Stopped before any ball exists, so MoveToBall itself has to set the agent going again.
    golfer->gameObject()->GetComponent<Movement>()->StopAgent();
    golfer->SetNewBall();
    GolfBall* ball = golfer->CurrentBall();
    ASSERT_NE(ball, nullptr);
    // The ball is placed one step ahead, so a stance one behind it would be the golfer's own spot.
    // Moving it aside means that only a real walk can pass the distance check.
    ball->TargetTransform()->SetLocalPosition({1.5f, 0, -1.5f});
    golfer->MoveToBall();
    StepSeconds(3.0, kStep);
    EXPECT_LT(glm::distance(golfer->transform()->position(), ball->TargetTransform()->position()), 0.1f);
}

TEST_F(GolfSwingTest, AnNpcGolferPlacesItsBallWalksToItAimsAtTheHoleAndStrikesIt) {
    GameObject* hole = testsupport::BuildFromJson({{"name", "Hole"}, {"position", {0, 0, 9}}, {"components", {{{"type", "GolfHole"}}}}});
    Golfer* golfer = NpcGolfer({0, 0, 0});
    Step(1, kStep);
    golfer->SetTargetHole(hole->GetComponent<GolfHole>());
    golfer->SetNewBall();
    GolfBall* ball = golfer->CurrentBall();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->Owner(), golfer);
    EXPECT_NEAR(glm::length(ball->transform()->position() - glm::vec3(0, 0, 1)), 0.0f, 1e-4f) << "a step ahead";
    golfer->MoveToBall();
    StepSeconds(3.0, kStep);
    EXPECT_LT(glm::distance(golfer->transform()->position(), ball->TargetTransform()->position()), 0.25f);

    golfer->Swing();
    StepUntilAiming(ball, 1.0);
    ASSERT_TRUE(ball->Aiming());
    EXPECT_EQ(ball->Golfer(), golfer->Aim());
    EXPECT_EQ(golfer->transform()->parent(), ball->transform());
    // Nobody feeds this golfer a stick or a release: after Swing it aims and strikes by itself, so
    // the loop just waits for the ball to pick up speed.
    for (double t = 0; t < 3.5 && ball->Speed() < 0.5f; t += kStep) Step(1, kStep);
    ASSERT_GT(ball->Speed(), 0.5f) << "struck within the aiming time and the club's fall";
    EXPECT_EQ(golfer->transform()->parent(), nullptr);
    EXPECT_EQ(ball->LastPersonHit(), golfer->Aim());
    const glm::vec3 v = ball->Rigidbody()->velocity();
    // The hole lies along +z from the ball. With height dropped, so that the loft does not count,
    // the z part of the normalized direction is the cosine of the angle off the line. The golfer
    // may miss by 35 degrees; the extra 0.5 is tolerance.
    const float yawOff = glm::degrees(std::acos(glm::normalize(glm::vec2(v.x, v.z)).y));
    EXPECT_LE(yawOff, 35.0f + 0.5f) << "toward the hole, give or take the golfer's error";
}

TEST(GolferAimTest, FromTooFarTheGolferSwingsNearlyFullElseAboutWhatTheDistanceNeeds) {
    struct Case {
        float distance;
        float low;
        float high;
    };
    // The multiplier is distance over the full power of 20, give or take a tenth: 10 / 20 gives
    // 0.45 to 0.55, and 20 / 20 gives 0.9 to 1.1, so it can exceed 1. A distance of 30 is more
    // than full power covers and gets 0.5 to 0.7 instead.
    for (const Case& c : {Case{30, 0.5f, 0.7f}, Case{10, 0.45f, 0.55f}, Case{20, 0.9f, 1.1f}}) {
        SCOPED_TRACE(testing::Message() << c.distance << " units from the hole");
        // The result varies from call to call, so the bounds are tried on 200 draws.
        for (int i = 0; i < 200; ++i) {
            const float m = Golfer::PowerMultiplier(c.distance, 20.0f);
            ASSERT_GE(m, c.low - 1e-5f);
            ASSERT_LE(m, c.high + 1e-5f);
        }
    }
}

}  // namespace
