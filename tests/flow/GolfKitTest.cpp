/*
 * Runs a golf ball against a hole, a green and a kill zone with real physics steps. A test builds
 * the ball, and a trigger box where it needs one, from JSON, then sets a velocity or a position,
 * steps in slices of 0.02 seconds and reads the ball's state. With gravity and drag off, the ball
 * meets a trigger at the speed the test chose, which is what makes the sinking limit testable to a
 * hundredth.
 */
#include "flow/kits/golf/GolfBall.h"
#include "flow/kits/golf/GolfGreen.h"
#include "flow/kits/golf/GolfHole.h"
#include "flow/kits/golf/GolfballKillZone.h"

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "support/ContentSnippet.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr float kStep = 0.02f;

/// A ball on a flat course with no gravity, so it rolls on at the speed it is given.
class GolfKitTest : public testsupport::EngineTest {
protected:
    // Extra fields go to the GolfBall component itself. The reach collider is named by path, so
    // the object must stay "Ball" with a child "Reach". That child is the 1.5 trigger Reachable
    // looks at, separate from the solid 0.1 sphere that rolls.
    game::GolfBall* Ball(const glm::vec3& at, nlohmann::json fields = nlohmann::json::object()) {
        fields["type"] = "GolfBall";
        fields["_interactionCollider"] = "Ball/Reach:SphereCollider";
        return testsupport::BuildFromJson<game::GolfBall>(
            {{"name", "Ball"},
             {"tag", "Golf Ball"},
             {"position", {at.x, at.y, at.z}},
             {"components",
              {{{"type", "Rigidbody"}, {"_useGravity", false}, {"_drag", 0.0}, {"_angularDrag", 0.0}},
               {{"type", "SphereCollider"}, {"_radius", 0.1}},
               fields}},
             {"children",
              {{{"name", "Reach"},
                {"components", {{{"type", "SphereCollider"}, {"_isTrigger", true}, {"_radius", 1.5}}}}}}}});
    }
    engine::GameObject* Volume(const char* name, const char* type, const glm::vec3& at, const glm::vec3& size,
                               nlohmann::json children = nlohmann::json::array()) {
        return testsupport::BuildFromJson({{"name", name},
                                           {"position", {at.x, at.y, at.z}},
                                           {"components",
                                            {{{"type", "BoxCollider"}, {"_isTrigger", true}, {"_size", {size.x, size.y, size.z}}},
                                             {{"type", type}}}},
                                           {"children", children}});
    }
    static bool Reachable(game::GolfBall* ball) {
        return ball->transform()->Find("Reach")->gameObject()->GetComponent<engine::Collider>()->enabled();
    }
};

TEST_F(GolfKitTest, ABallSinksInAHoleAtASpeedOfTwoOrLessAndRollsOverFaster) {
    struct Case {
        float speed;
        bool sinks;
    };
    // The limit is inclusive: 2.0 sinks and 2.01 does not. The box's near edge is at x = -0.2, so
    // the ball, starting at -1 with radius 0.1, touches it after 0.7 units. One second is enough
    // even at speed 1.
    for (const Case& c : {Case{1.0f, true}, Case{2.0f, true}, Case{2.01f, false}}) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed);
        engine::GameObject* hole = Volume("Hole", "GolfHole", {0, 0, 0}, {0.4f, 0.4f, 0.4f});
        game::GolfBall* ball = Ball({-1.0f, 0, 0});
        std::vector<game::GolfBall*> sunk;
        // Declared after the vector its handler writes to, so the handle is destroyed before the
        // vector at the end of each pass.
        engine::Subscription heard = game::GolfHole::BallInHole.Subscribe([&](game::GolfBall* b) { sunk.push_back(b); });
        Step(1, kStep);
        ball->Rigidbody()->SetVelocity({c.speed, 0, 0});
        StepSeconds(1.0, kStep);
        EXPECT_EQ(ball->BallInHole(), c.sinks);
        EXPECT_EQ(sunk.size(), c.sinks ? 1u : 0u);
        if (c.sinks) {
            EXPECT_TRUE(ball->Rigidbody()->isKinematic());
            EXPECT_FALSE(ball->Active());
            EXPECT_FALSE(Reachable(ball));
            glm::vec3 at = ball->transform()->position();
            // A sunk ball is placed 0.1 below the hole's own position, not left where it touched
            // the trigger.
            EXPECT_NEAR(glm::length(at - glm::vec3(0, -0.1f, 0)), 0.0f, 1e-3f) << "it drops into the hole";
            ball->Enable();
            EXPECT_FALSE(ball->Active()) << "a sunk ball is never usable again";
        } else {
            // At 2.01 the ball covers about two units in the second, from -1 to about 1, so it is
            // well past the far edge at 0.2.
            EXPECT_GT(ball->transform()->position().x, 0.5f);
            EXPECT_TRUE(ball->Active());
        }
        // Both go before the next case builds another Ball and Hole under the same names, since
        // the reach collider is looked up by name.
        engine::Object::Destroy(ball->gameObject());
        engine::Object::Destroy(hole);
        Step();
    }
}

TEST_F(GolfKitTest, ABallThatFallsOffTheCourseComesBackAboveTheSameSpotAndUsable) {
    game::GolfBall* ball = Ball({3, 0.5f, 4});
    Step(1, kStep);
    // Disabled on purpose before the fall, so the checks at the end show that coming back also
    // makes the ball usable again.
    ball->Disable();
    EXPECT_FALSE(Reachable(ball));
    ball->Rigidbody()->SetVelocity({0, -10, 0});
    StepSeconds(0.2, kStep);
    glm::vec3 at = ball->transform()->position();
    // The ball may already have moved a little since its return, hence the 0.25 of slack below the
    // return height; x and z must not change at all.
    EXPECT_GE(at.y, game::GolfBall::kFallHeight - 0.25f);
    EXPECT_FLOAT_EQ(at.x, 3.0f);
    EXPECT_FLOAT_EQ(at.z, 4.0f);
    EXPECT_TRUE(ball->Active());
    EXPECT_TRUE(Reachable(ball));
    EXPECT_LT(ball->Speed(), 1e-4f);
}

TEST_F(GolfKitTest, OnAGreenTheBallIsPuttedAndElsewhereDrivenAtTwiceItsDrivePower) {
    // The green spans -2 to 2 in x and z, so a ball at x = -6 is clear of it. The Cup child
    // carries the hole the green is expected to find.
    Volume("Green", "GolfGreen", {0, 0, 0}, {4, 1, 4}, {{{"name", "Cup"}, {"components", {{{"type", "GolfHole"}}}}}});
    auto* green = engine::FindObjectOfType<game::GolfGreen>();
    EXPECT_NE(green->Hole(), nullptr);
    game::GolfBall* ball = Ball({-6, 0, 0}, {{"_maxPuttPower", 3.0}, {"_maxDrivePower", 10.0}});
    Step(1, kStep);
    EXPECT_FALSE(ball->OnGreen());
    // The drive power of 10 is doubled to 20 off the green, while the putt power of 3 is used as
    // given on it.
    EXPECT_FLOAT_EQ(ball->MaxPower(), 20.0f);
    ball->transform()->SetPosition({0, 0, 0});
    // Moving the transform does not by itself report a trigger overlap; physics has to run before
    // the ball counts as on or off the green.
    Step(2, kStep);
    ASSERT_TRUE(ball->OnGreen());
    EXPECT_EQ(ball->Greens().size(), 1u);
    EXPECT_FLOAT_EQ(ball->MaxPower(), 3.0f);
    ball->transform()->SetPosition({-6, 0, 0});
    Step(2, kStep);
    EXPECT_FALSE(ball->OnGreen());
}

TEST_F(GolfKitTest, AKillZoneRemovesABallTwoSecondsAfterItEnters) {
    Volume("Rough", "GolfballKillZone", {0, 0, 0}, {2, 2, 2});
    // A Ref turns false once its object is destroyed, where a plain pointer would dangle. The
    // checks at 1.9 and 2.1 seconds sit on either side of the two-second delay.
    engine::Ref<game::GolfBall> ball = Ball({0, 0, 0});
    StepSeconds(1.9, kStep);
    EXPECT_TRUE(ball);
    StepSeconds(0.2, kStep);
    EXPECT_FALSE(ball);
}

}  // namespace
