/*
 * Follows a throw from aim to impact: aiming turns the thrower and previews the flight in a
 * separate simulation scene, releasing launches a physical object, and a contact or a time limit
 * ends it. Fixtures build on one another, from a thrower made out of JSON to preview comparisons,
 * balls dropped on boxes, and a launcher with targets. Obstacles are built before a thrower with a
 * flight line, because its drawer refers to them by path. Where steps are counted, frames last one
 * fixed physics step. Launched objects are held through Ref, since they may destroy themselves
 * during the test.
 */
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "support/ContentSnippet.h"
#include "support/PlayerWorld.h"
#include "support/SetFields.h"
#include "engine/content/ContentStore.h"
#include "engine/physics/Physics.h"
#include "support/GameRoot.h"
#include "world/interaction/InteractionManager.h"
#include "world/throwing/AimAbility.h"
#include "world/throwing/Projectile.h"
#include "world/throwing/ProjectileContentCheck.h"
#include "world/throwing/Shoot.h"
#include "world/throwing/ThrowTarget.h"
#include "world/character/Modifier.h"
#include "world/throwing/Throw.h"
#include "world/throwing/ThrownObject.h"
#include "world/throwing/TrajectoryDrawer.h"
#include "world/throwing/YawWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;
using namespace game;

namespace {

constexpr float kPhysicsFrame = 0.02f;  // one fixed step a frame, as the preview counts them

/// A thrower at the origin facing +z with its throw on a child: a launch point 1.5 up, tilted
/// 30 degrees up along the thrower's facing, a hand holding the preview, and (when asked) a
/// flight line mirroring the children of "Obstacles".
class ThrowTest : public playertest::PlayerWorld {
protected:
    // The window is in degrees, lower bound first. A flight line is optional, and a test that asks
    // for one calls Obstacles beforehand.
    Throw* MakeThrower(const std::string& ball = "Ball", bool withLine = false, float cooldown = 1.0f,
                       glm::vec2 window = {-180.0f, 180.0f}) {
        nlohmann::json throwFields = {{"type", "Throw"},       {"_templateThrownObj", ball},
                                      {"_projectileSpawn", "Thrower/Launch:Transform"}, {"_cooldown", cooldown},
                                      {"_power", 4.0},         {"_limitAngle", {window.x, window.y}}};
        // Lists are spelled out with json::array because the library may otherwise read a braced
        // list of string-first pairs as an object.
        nlohmann::json children = nlohmann::json::array(
            {{{"name", "Launch"}, {"position", {0, 1.5, 0}}, {"rotation", {-30, 0, 0}}},
             {{"name", "Hand"}, {"components", nlohmann::json::array({{{"type", "PreviewProjectileSpawn"}}})}},
             {{"name", "Ability"}, {"components", nlohmann::json::array({throwFields})}}});
        if (withLine) {
            children.push_back({{"name", "Line"},
                                {"components",
                                 {{{"type", "LineRenderer"}},
                                  {{"type", "TrajectoryDrawer"}, {"_line", "./:LineRenderer"},
                                   {"_obstaclesParent", "Obstacles:Transform"}}}}});
            // Index 2 is the "Ability" child and component 0 its Throw. A child inserted before
            // it, or a component placed ahead of the Throw, would send this reference to the wrong
            // place.
            children[2]["components"][0]["_trajectory"] = "Thrower/Line:TrajectoryDrawer";
        }
        GameObject* thrower = testsupport::BuildFromJson(
            {{"name", "Thrower"},
             {"components", nlohmann::json::array({{{"type", "Animator"}, {"_controller", "animation/Person"}}})},
             {"children", children}});
        // The Throw sits on a child; tests reach the root again through Thrower().
        return thrower->GetComponentInChildren<Throw>();
    }
    /// Ground and a wall 3 units ahead of the thrower, under "Obstacles".
    static void Obstacles(const glm::vec3& wallAt = {0, 3, 3}, const glm::vec3& wallSize = {4, 6, 0.4f},
                          bool farWall = false) {
        // The ground slab is 1 thick and centred at -0.5, which puts its top at y = 0. The wall is
        // marked static and the ground is not, a difference the test of moving obstacles relies
        // on.
        nlohmann::json children = nlohmann::json::array(
            {{{"name", "Ground"}, {"position", {0, -0.5, 0}},
              {"components", nlohmann::json::array({{{"type", "BoxCollider"}, {"_size", {40, 1, 40}}}})}},
             {{"name", "Wall"}, {"position", {wallAt.x, wallAt.y, wallAt.z}}, {"static", true},
              {"components", nlohmann::json::array({{{"type", "BoxCollider"},
                                                     {"_size", {wallSize.x, wallSize.y, wallSize.z}}}})}}});
        if (farWall)
            children.push_back({{"name", "Far Wall"}, {"position", {0, 3, 3}}, {"static", true},
                                {"components", nlohmann::json::array({{{"type", "BoxCollider"}, {"_size", {4, 6, 0.4}}}})}});
        testsupport::BuildFromJson({{"name", "Obstacles"}, {"children", children}});
    }
    // Degrees from +z towards +x: facing +z gives 0, +x gives 90 and -x gives -90. Straight back
    // may come out as 180 or -180.
    static float Yaw(const Transform* t) {
        const glm::vec3 f = t->forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    /// Catches the next launched object.
    struct Catch {
        ThrownObject* thrown = nullptr;
        Subscription subscription;
        // The lambda stores into this very object, so a Catch has to stay where it was constructed
        // for as long as it listens.
        explicit Catch(Throw* ability)
            : subscription(ability->ObjectThrown.Subscribe([this](ThrownObject* t) { thrown = t; })) {}
    };
};

TEST_F(ThrowTest, AimTurnsTheThrowerOnlyInsideItsYawWindowWhileThePowerFollowsTheAimLength) {
    struct Case {
        const char* name;
        glm::vec2 window;
        glm::vec3 aim;
        bool turns;
        float yaw;  // the facing it ends with
    };
    // The window leaves out its lower bound and includes its upper one: with (-90, 90), an aim at
    // -90 turns nothing while one at 90 does. The aim (-1, 0, 1) gives atan2(-1, 1) = -45 degrees,
    // and its power is its length, about 1.41, not cut to 1.
    const Case cases[] = {
        {"right, default window", {-180, 180}, {1, 0, 0}, true, 90},
        {"straight down reaches the window's upper bound", {-180, 180}, {0, 0, -1}, true, 180},
        {"left inside a forward half", {-90, 90}, {-1, 0, 1}, true, -45},
        {"the lower bound is outside", {-90, 90}, {-1, 0, 0}, false, 0},
        {"the upper bound is inside", {-90, 90}, {0.5f, 0, 0}, true, 90},
        {"behind is outside", {-90, 90}, {0, 0, -0.8f}, false, 0},
        {"a zero aim turns nothing", {-180, 180}, {0, 0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Throw* ability = MakeThrower("Ball", false, 1.0f, c.window);
        Step();
        ability->Aim(c.aim);
        // Absolute values are compared because facing straight back can read as either 180 or
        // -180.
        EXPECT_NEAR(std::abs(Yaw(ability->Thrower())), std::abs(c.yaw), 0.01f);
        EXPECT_EQ(std::abs(Yaw(ability->Thrower())) > 0.01f, c.turns);
        EXPECT_FLOAT_EQ(ability->CurrentPower(), glm::length(c.aim)) << "the power follows the aim even unturned";
        EXPECT_TRUE(ability->Throwing());
        // The thrower is removed before the next case, so that paths beginning with "Thrower" find
        // the new one.
        Object::Destroy(ability->Thrower()->gameObject());
        Step();
    }
}

TEST_F(ThrowTest, TheAimAbilityTurnsItsPivotThroughTheSameWindowAndForgetsTheAimOnRelease) {
    auto* aim = testsupport::BuildWith<AimAbility>("Golfer", {{"type", "AimAbility"}, {"_limitAngle", {-90, 180}}});
    int aimed = 0;
    int released = 0;
    auto a = aim->OnAiming.Subscribe([&] { ++aimed; });
    auto r = aim->OnRelease.Subscribe([&] { ++released; });
    // The first aim lies on the upper bound and turns the pivot to 180. The second, at -90, lies
    // on the excluded lower bound: the pivot stays, yet the direction is still updated and
    // OnAiming is still raised, hence the count of 2.
    aim->ProcessMove({0, 0, -1});
    EXPECT_NEAR(std::abs(Yaw(aim->Pivot())), 180.0f, 0.01f) << "straight down lies on the upper bound";
    aim->ProcessMove({-1, 0, 0});
    EXPECT_NEAR(std::abs(Yaw(aim->Pivot())), 180.0f, 0.01f) << "-90 is outside";
    EXPECT_EQ(aim->Direction(), glm::vec3(-1, 0, 0));
    aim->ProcessEnd();
    EXPECT_EQ(aimed, 2);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(aim->Direction(), glm::vec3(0.0f));
}

TEST_F(ThrowTest, AReleaseEndsTheHoldThenLaunchesAnArmedObjectAndReportsIt) {
    Obstacles();
    Throw* ability = MakeThrower("Ball", true);
    Step();
    auto* animator = ability->Thrower()->gameObject()->GetComponent<Animator>();
    // Before any aim the preview object already exists, but its container and the flight line are
    // hidden. The aim below shows both.
    ASSERT_NE(ability->PreviewObject(), nullptr) << "the template's preview sits in the hand";
    EXPECT_FALSE(ability->PreviewObjectContainer()->activeSelf());
    EXPECT_FALSE(ability->Trajectory()->Line()->enabled());

    ability->Aim({0, 0, 0.5f});
    EXPECT_TRUE(animator->IsTriggerSet("Action"));
    EXPECT_TRUE(animator->GetBool("Action Hold"));
    EXPECT_TRUE(ability->PreviewObjectContainer()->activeSelf());
    EXPECT_TRUE(ability->Trajectory()->Line()->enabled());

    // Filled in from inside the event. Checks made after Release returns could not tell whether
    // the hold, preview and line were cleared before the object was reported or after.
    struct Seen {
        bool hold, preview, line, cooling;
        glm::vec3 position, velocity;
    } seen{};
    auto seeing = ability->ObjectThrown.Subscribe([&](ThrownObject* t) {
        seen = {animator->GetBool("Action Hold"), ability->PreviewObjectContainer()->activeSelf(),
                ability->Trajectory()->Line()->enabled(), ability->OnCooldown(), t->transform()->position(),
                t->Body()->velocity()};
    });
    // Read before the release, so the velocity is compared with the direction the launch point had
    // during the aim.
    const glm::vec3 launchForward = ability->Thrower()->Find("Launch")->forward();
    ability->Release();
    EXPECT_FALSE(seen.hold);
    EXPECT_FALSE(seen.preview);
    EXPECT_FALSE(seen.line) << "the line is hidden before the object is reported";
    EXPECT_TRUE(seen.cooling);
    EXPECT_NEAR(glm::distance(seen.position, glm::vec3(0, 1.5f, 0)), 0.0f, 1e-4f);
    // Half the aim length, half the impulse (mass 0.5: 0.5 x 4 / 0.5), along the launch point.
    EXPECT_NEAR(glm::distance(seen.velocity, launchForward * 4.0f), 0.0f, 1e-3f);
}

TEST_F(ThrowTest, AReleaseOnCooldownDoesNothingAndTheNextAimOffCooldownHoldsAgain) {
    Throw* ability = MakeThrower("Ball", false, 1.0f);
    Step();
    auto* animator = ability->Thrower()->gameObject()->GetComponent<Animator>();
    Catch caught(ability);
    ability->Aim({0, 0, 1});
    ability->Release();
    ASSERT_NE(caught.thrown, nullptr);
    // Cleared so that a second launch, if there were one, would be noticed.
    caught.thrown = nullptr;
    // Far less than the one-second cooldown, so the next aim falls inside it.
    Step(10);
    ability->Aim({1, 0, 0});
    EXPECT_NEAR(Yaw(ability->Thrower()), 90.0f, 0.01f) << "on cooldown an aim still turns";
    EXPECT_FALSE(ability->Throwing()) << "but holds nothing";
    ability->Release();
    EXPECT_EQ(caught.thrown, nullptr);
    // The first aim set this trigger. It is cleared so that finding it set again below must be the
    // work of the new aim.
    animator->ResetTrigger("Action");
    // Together with the ten frames above this is longer than the cooldown, so the aim that follows
    // can hold and throw again.
    StepSeconds(1.0);
    ability->Aim({0, 0, 1});
    EXPECT_TRUE(ability->Throwing());
    EXPECT_TRUE(animator->IsTriggerSet("Action"));
    ability->Release();
    EXPECT_NE(caught.thrown, nullptr);
}

/// Runs the aim's preview and the real throw from one pose and returns how far apart the
/// real object is from the previewed point after each of the given physics steps.
class PreviewMatchTest : public ThrowTest {
protected:
    // Plays out one throw twice: the aim's line is copied point by point, then the object is
    // released and stepped. The step counts are totals from the launch and must rise, so {10, 30}
    // runs 10 steps and then 20 more. They may not go beyond the number of points in the line.
    std::vector<float> Gaps(Throw* ability, const glm::vec3& aim, const std::vector<int>& steps,
                            ThrownObject** thrownOut = nullptr) {
        Step(1, kPhysicsFrame);
        ability->Aim(aim);
        LineRenderer* line = ability->Trajectory()->Line();
        std::vector<glm::vec3> preview;
        // Copied before the release, because releasing hides the line.
        for (int i = 0; i < line->positionCount(); ++i) preview.push_back(line->GetPosition(i));
        Catch caught(ability);
        ability->Release();
        // Hands over the plain pointer from the moment of launch; the Ref below is what notices if
        // the object is destroyed on the way.
        if (thrownOut) *thrownOut = caught.thrown;
        Ref<ThrownObject> real = caught.thrown;
        std::vector<float> gaps;
        int done = 0;
        for (int step : steps) {
            Step(step - done, kPhysicsFrame);
            done = step;
            // Point 0 is the position after the first step, so the position after 10 steps is
            // compared with point 9. A gap of -1 means the real object no longer exists, which no
            // distance could give.
            gaps.push_back(real ? glm::distance(real->transform()->position(), preview[step - 1]) : -1.0f);
        }
        return gaps;
    }
};

TEST_F(PreviewMatchTest, ThePreviewLandsWhereTheRealThrowLandsAfterBouncingOffAWall) {
    Obstacles();
    Throw* ability = MakeThrower("Ball", true);
    // The checks are spread over 2 s of flight, from shortly after the launch to the last of the
    // line's 100 points.
    const std::vector<int> steps = {10, 30, 60, 100};
    const std::vector<float> gaps = Gaps(ability, {0, 0, 1}, steps);
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("after " + std::to_string(steps[i]) + " steps");
        EXPECT_GE(gaps[i], 0.0f) << "the real ball is still there";
        EXPECT_LT(gaps[i], 0.05f);
    }
    LineRenderer* line = ability->Trajectory()->Line();
    // Asserted before the last point is read, since index 99 needs all 100 points.
    ASSERT_EQ(line->positionCount(), 100);
    EXPECT_LT(line->GetPosition(99).z, 3.0f) << "the ball came back off the wall in the preview too";
}

TEST_F(PreviewMatchTest, SpawnProtectionLetsBothTheRealThrowAndItsPreviewPassAWallAtTheLaunchPoint) {
    // A thin wall just ahead of the launch point: the ball is past it before its collider
    // comes on, in the real world and in the preview alike; then both bounce off the far wall.
    Obstacles({0, 1.7f, 0.4f}, {4, 1, 0.1f}, true);
    // The near wall covers z from 0.35 to 0.45 and y from 1.2 to 2.2, right in front of the launch
    // point at y = 1.5. A ball whose collider was on from the start would strike it.
    Throw* ability = MakeThrower("ProtectedBall", true);
    const std::vector<float> gaps = Gaps(ability, {0, 0, 1}, {4, 20, 60, 100});
    for (float gap : gaps) EXPECT_LT(gap, 0.05f);
    LineRenderer* line = ability->Trajectory()->Line();
    // Point 20, after 21 steps, is already well past the near wall at 0.45.
    EXPECT_GT(line->GetPosition(20).z, 1.0f) << "the preview went through the near wall";
    EXPECT_LT(line->GetPosition(99).z, 3.0f) << "and came back off the far one";
}

TEST_F(PreviewMatchTest, ThePreviewTurnsTheGhostAsTheLaunchPointIsTurned) {
    // A rod tumbles as it lands, so its path after landing shows how it started turned.
    Obstacles({0, 1, 30});
    // The wall was moved out to z = 30, away from a throw along +x, so it is the ground alone that
    // sets the rod tumbling.
    Throw* ability = MakeThrower("Brick", true);
    ability->Thrower()->SetRotation(Transform::FromEuler({0, 90, 0}));
    // Compared after 1.5 s and 2 s, late enough for a wrongly turned ghost to have drifted away
    // from the real rod.
    const std::vector<float> gaps = Gaps(ability, {1, 0, 0}, {75, 100});
    for (float gap : gaps) EXPECT_LT(gap, 0.05f);
}

TEST_F(ThrowTest, TheSimulationWorldLivesWithItsDrawerAndCopiesOnlyTheObstacles) {
    Obstacles();
    SceneManager& scenes = Engine().scenes();
    // Three rounds, so that a simulation scene left over from one thrower would show up in the
    // scene count of the next.
    for (int round = 0; round < 3; ++round) {
        Throw* ability = MakeThrower("Ball", true);
        Step();
        TrajectoryDrawer* drawer = ability->Trajectory();
        Scene* simulation = drawer->SimulationScene();
        ASSERT_TRUE(scenes.IsLoaded(simulation));
        EXPECT_EQ(simulation->name(), "Simulation");
        EXPECT_EQ(simulation->GetRootGameObjects().size(), 2u) << "ground and wall";
        // The handle is copied, so it can still be asked whether it is valid after its drawer is
        // gone. It must also differ from the default world, or the preview would take place among
        // the real objects.
        const PhysicsScene physics = drawer->GetPhysicsScene();
        EXPECT_TRUE(physics.IsValid());
        EXPECT_NE(physics, Physics::defaultPhysicsScene());
        Object::Destroy(ability->Thrower()->gameObject());
        // Destroying the thrower destroys the drawer below it, and the drawer's scene and physics
        // world must go within the same step.
        Step();
        EXPECT_FALSE(scenes.IsLoaded(simulation));
        EXPECT_FALSE(physics.IsValid()) << "no world is left behind";
        EXPECT_EQ(scenes.LoadedScenes().size(), 2u);
    }
}

TEST_F(ThrowTest, AMovingObstacleIsFollowedByItsCopyAndAStaticOneIsNot) {
    Obstacles();
    Throw* ability = MakeThrower("Ball", true);
    Step();
    Scene* simulation = ability->Trajectory()->SimulationScene();
    GameObject* sourceGround = nullptr;
    GameObject* sourceWall = nullptr;
    // Searches the active scene, so the ground and wall found here are the originals and not their
    // copies in the simulation.
    for (GameObject* root : Engine().scenes().GetActiveScene()->GetRootGameObjects()) {
        if (root->name() != "Obstacles") continue;
        sourceGround = root->transform()->Find("Ground")->gameObject();
        sourceWall = root->transform()->Find("Wall")->gameObject();
    }
    ASSERT_TRUE(sourceGround && sourceWall);
    // Both originals move 5 units along x. After one step the ground's copy is expected there and
    // the wall's copy still at x = 0.
    sourceGround->transform()->SetPosition({5, -0.5f, 0});
    sourceWall->transform()->SetPosition({5, 3, 3});
    Step();
    const auto& copies = simulation->GetRootGameObjects();
    // The copies stand as roots in the order of the originals under "Obstacles": ground first,
    // then wall.
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->transform()->position(), glm::vec3(5, -0.5f, 0));
    EXPECT_EQ(copies[1]->transform()->position(), glm::vec3(0, 3, 3)) << "the wall is authored static";
}


/// A ball dropped onto a box; the box's tag decides whether that is a contact.
class ThrownObjectTest : public ThrowTest {
protected:
    // A solid slab with its top half a unit above the given position, at y = 0.5 by default. The
    // tag becomes part of the name, so a test can tell which box was hit.
    static GameObject* Box(const std::string& tag, const glm::vec3& at = {0, 0, 0}) {
        return testsupport::BuildFromJson({{"name", "Box " + tag},
                                           {"tag", tag},
                                           {"position", {at.x, at.y, at.z}},
                                           {"components", nlohmann::json::array({{{"type", "BoxCollider"}, {"_size", {4, 1, 4}}}})}});
    }
    // Starts with no velocity, so the ball simply falls. The target tag is set before Init
    // launches it, and the false passed to Init makes it a real object and not a ghost.
    static ThrownObject* Drop(const std::string& tag = "Goal.Bin", const glm::vec3& at = {0, 2, 0}) {
        GameObject* ball = ContentStore::Instance().Instantiate("Ball");
        ball->transform()->SetPosition(at);
        auto* thrown = ball->GetComponent<ThrownObject>();
        testsupport::SetFields(*thrown, {{"_targetTag", tag}});
        thrown->Init({0, 0, 0}, false);
        return thrown;
    }
};

TEST_F(ThrownObjectTest, OnlyATargetTagMakesContactAndEndsTheFlight) {
    struct Case {
        const char* boxTag;
        const char* targetTag;
        bool contact;
    };
    // A target tag is a list separated by dots, so "Goal.Bin" accepts either "Goal" or "Bin".
    // Names are compared whole: "Goalpost" begins with "Goal" and still does not count.
    const Case cases[] = {
        {"Goal", "Goal.Bin", true}, {"Bin", "Goal.Bin", true}, {"Wall", "Goal.Bin", false},
        {"Goalpost", "Goal.Bin", false}, {"Wall", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.boxTag) + " against '" + c.targetTag + "'");
        GameObject* box = Box(c.boxTag);
        // Held by Ref because a contact destroys the ball during the steps below, after which the
        // Ref compares equal to null.
        Ref<ThrownObject> thrown = Drop(c.targetTag);
        int contacts = 0;
        std::string other;
        auto sub = thrown->Contact.Subscribe([&](ThrownObject* t, const Collision& collision) {
            ++contacts;
            other = collision.gameObject()->name();
            EXPECT_EQ(t, thrown.Get());
        });
        // The ball falls about 1.35 units before it touches the box, roughly half a second, so 1.2
        // s leaves plenty of time for the hit and its consequences.
        Step(60, kPhysicsFrame);
        EXPECT_EQ(contacts, c.contact ? 1 : 0);
        EXPECT_EQ(thrown.Get() == nullptr, c.contact) << "a contact destroys it, a bounce does not";
        if (c.contact) EXPECT_EQ(other, box->name());
        // A surface that is not a target still marks the ball as having collided; it just does not
        // end the flight.
        if (!c.contact) EXPECT_TRUE(thrown->HasCollided());
        // Whatever survived is removed together with the box, so the next ball meets its own box
        // alone.
        if (thrown) Object::Destroy(thrown->gameObject());
        Object::Destroy(box);
        Step();
    }
}

TEST_F(ThrownObjectTest, AfterABounceOffAnotherSurfaceItCanStillMakeContact) {
    // A slope of a wall tagged Wall sends the ball onto the goal beside it.
    testsupport::BuildFromJson({{"name", "Ramp"}, {"tag", "Wall"}, {"position", {0, 0, 0}}, {"rotation", {0, 0, 30}},
                                {"components", nlohmann::json::array({{{"type", "BoxCollider"}, {"_size", {2, 0.2, 2}}}})}});
    // The ramp is turned 30 degrees about z and so slopes down towards -x. This box covers x from
    // -5 to -1 with its top at y = -1.5, below the ramp on that side.
    Box("Goal", {-3, -2, 0});
    Ref<ThrownObject> thrown = Drop("Goal", {0, 1.5f, 0});
    int contacts = 0;
    auto sub = thrown->Contact.Subscribe([&](ThrownObject*, const Collision&) { ++contacts; });
    Step(120, kPhysicsFrame);
    // The bounce on the ramp came first and did not use up the ball's chance: the goal is still
    // reported, once, and ends the flight.
    EXPECT_EQ(contacts, 1);
    EXPECT_FALSE(thrown);
}

TEST_F(ThrownObjectTest, AnObjectThatNeverMakesContactGoesTenSecondsAfterItsLaunch) {
    // No box is built and the ball starts 100 units up, so time is the one thing that can end it:
    // alive at 9.9 s, gone by 10.1 s.
    Ref<ThrownObject> thrown = Drop("Goal", {0, 100, 0});
    StepSeconds(9.9, kPhysicsFrame);
    EXPECT_TRUE(thrown);
    StepSeconds(0.2, kPhysicsFrame);
    EXPECT_FALSE(thrown);
}

TEST_F(ThrownObjectTest, AGhostBouncesButRaisesNothing) {
    Box("Goal");
    GameObject* ball = ContentStore::Instance().Instantiate("Ball");
    ball->transform()->SetPosition({0, 2, 0});
    Ref<ThrownObject> ghost = ball->GetComponent<ThrownObject>();
    int contacts = 0;
    // Subscribed before Init, so an event raised by the launch itself would be counted too.
    auto sub = ghost->Contact.Subscribe([&](ThrownObject*, const Collision&) { ++contacts; });
    ghost->Init({0, 0, 0}, true);
    Step(60, kPhysicsFrame);
    ASSERT_TRUE(ghost);
    EXPECT_EQ(contacts, 0);
    // The ghost has landed on the box and yet reports no collision. The height check that follows
    // shows it was really stopped there and did not fall through.
    EXPECT_FALSE(ghost->HasCollided());
    EXPECT_GT(ghost->transform()->position().y, 0.4f) << "it rests on the box";
}

TEST_F(ThrownObjectTest, ItsHitSoundNeedsMoreThanTheLeastSpeed) {
    // Provides what plays sounds, so it comes before the balls that are to be heard.
    SoundAndEffects();
    struct Case {
        float lift;  // above resting on the box's top
        size_t sounds;
    };
    // Set down on the box it touches at no speed at all; dropped from 0.35 it lands at 2.6.
    for (const Case& c : {Case{0.35f, 1}, Case{0.0f, 0}}) {
        SCOPED_TRACE(c.lift);
        GameObject* box = Box("Wall");
        // The box's top is at 0.5 and the ball's radius is 0.15, so 0.65 means just touching and
        // the lift is the height it falls from.
        Ref<ThrownObject> thrown = Drop("Goal", {0, 0.5f + 0.15f + c.lift, 0});
        testsupport::SetFields(*thrown, {{"_hitSFX", "audio/sfx/Poof"}});
        size_t heard = 0;
        // Stops at the first sound heard, so the clip cannot end before it is counted. For the
        // silent case all 30 steps, 0.6 s, are watched; the fall from 0.35 takes about 0.27 s.
        for (int i = 0; i < 30 && heard == 0; ++i) {
            Step(1, kPhysicsFrame);
            heard = Playing("Poof");
        }
        EXPECT_EQ(heard, c.sounds);
        Object::Destroy(thrown->gameObject());
        Object::Destroy(box);
        // Gives the sound of one case time to die away, so it is not counted in the next.
        StepSeconds(2.0);
    }
}

TEST_F(ThrownObjectTest, ATargetWithNoMinigameScoresNothingAndSaysSoOnce) {
    LogCapture log;
    auto* target = testsupport::BuildFromJson<ThrowTarget>(
        {{"name", "Zone Cart"},
         {"position", {0, 0.5, 0}},
         {"components", nlohmann::json::array({{{"type", "BoxCollider"}, {"_isTrigger", true}, {"_size", {2, 2, 2}}},
                                               {{"type", "ThrowTarget"}}})}});
    std::vector<int> hits;
    auto sub = target->TargetHit.Subscribe([&](ThrownObject*, int points) { hits.push_back(points); });
    Step();
    // Half of nothing is nothing: with no minigame to give points, the modifier has no base to
    // work on and the target stays at 0.
    target->AddPointModifier(target->gameObject(), Modifier(0.5f));
    EXPECT_EQ(target->Points(), 0);
    // Two balls half a unit apart fall into the same trigger, which reaches up to y = 1.5. Two
    // hits are needed to show that the message is logged once per target and not once per hit.
    Drop("Goal", {0, 3, 0});
    Drop("Goal", {0.5f, 3, 0});
    Step(60, kPhysicsFrame);
    EXPECT_EQ(hits, (std::vector<int>{0, 0})) << "the hits are still reported";
    EXPECT_EQ(log.Count("has no minigame manager to score for"), 1u);
}

TEST_F(ThrownObjectTest, ATargetWhoseColliderIsSolidSaysSoAndStillWorks) {
    // Listens before the target is built, because the message comes out during the build, without
    // a frame having passed.
    LogCapture log;
    // No _isTrigger is given, so the collider is a solid one, which is what the message is about.
    testsupport::BuildFromJson({{"name", "Solid Cart"},
                                {"components", nlohmann::json::array({{{"type", "BoxCollider"}}, {{"type", "ThrowTarget"}}})}});
    EXPECT_TRUE(log.Contains("Throw target collider needs to be set to trigger (Solid Cart)", spdlog::level::err));
}

/// A launcher 1 unit up at the origin facing +z, two targets at z = 6 side by side and a wall
/// just behind them.
class ShootTest : public ThrowTest {
protected:
    ShootTest() {
        // The manager comes first, since the launcher built next offers itself to it.
        manager = testsupport::MakeGameRoot({"InteractionManager"})->GetComponentInChildren<InteractionManager>();
        // The muzzle is 1 unit up and unturned, so a shell leaves along +z at the launch force of
        // 10. The field references go by path from "Launcher", which ties them to the child names
        // given here.
        launcher = testsupport::BuildFromJson<Shoot>(
            {{"name", "Launcher"},
             {"components", nlohmann::json::array({{{"type", "Shoot"}, {"_interactionType", "interaction/Shout"},
                                                   {"Cooldown", 0.5}, {"_projectileSpawn", "Launcher/Muzzle:Transform"},
                                                   {"_projectileTemplate", "Shell"}, {"_currentLaunchForce", 10.0},
                                                   {"_smokeVFXs", {"Launcher/Smoke"}}}})},
             {"children", {{{"name", "Muzzle"}, {"position", {0, 1, 0}}}, {{"name", "Smoke"}}}}});
        // The first two stand 0.6 to either side of the line of fire, within reach of the blast;
        // the third, at x = 5, is there to be spared. Names take ten times x as a whole number:
        // "Target -6", "Target 6" and "Target 50".
        for (float x : {-0.6f, 0.6f, 5.0f}) {
            testsupport::BuildFromJson({{"name", "Target " + std::to_string(static_cast<int>(x * 10))},
                                        {"position", {x, 1, 6}},
                                        {"components", nlohmann::json::array({{{"type", "BoxCollider"}, {"_isTrigger", true}},
                                                                              {{"type", "ThrowTarget"}}})}});
        }
        // The near face is at z = 6.75. The targets at z = 6 are triggers and stop nothing, so the
        // shell gets this far and bursts against the wall.
        testsupport::BuildFromJson({{"name", "Wall"},
                                    {"position", {0, 1, 7}},
                                    {"components", nlohmann::json::array({{{"type", "BoxCollider"}, {"_size", {4, 4, 0.5}}}})}});
    }
    InteractionManager* manager = nullptr;
    Shoot* launcher = nullptr;
};

TEST_F(ShootTest, TheLauncherIsOfferedFromTheSecondFrameAndFiresAShellThatBurstsOnTheTargetsNearItsHit) {
    // After one frame nothing is on offer yet; the second step is the one that makes the launcher
    // the current interaction.
    Step();
    EXPECT_EQ(manager->Current(), nullptr);
    Step();
    EXPECT_EQ(manager->Current(), launcher);
    LogCapture log;
    GameObject* smoke = launcher->transform()->Find("Smoke")->gameObject();
    launcher->Action();
    EXPECT_TRUE(smoke->activeSelf()) << "restarted";
    EXPECT_TRUE(launcher->OnCooldown());
    // Action returns nothing, so the shell is looked up by type; it is the first one fired in this
    // world.
    Ref<Projectile> shell = FindObjectOfType<Projectile>();
    ASSERT_TRUE(shell);
    EXPECT_EQ(shell->transform()->position(), glm::vec3(0, 1, 0));
    // The speed equals _currentLaunchForce, with no sideways or upward part, before a physics step
    // has acted on it.
    EXPECT_NEAR(glm::distance(shell->gameObject()->GetComponent<Rigidbody>()->velocity(), glm::vec3(0, 0, 10)), 0.0f, 1e-4f);
    Step(36, kPhysicsFrame);  // the wall is 0.65 s away
    // Two hits, not three: the blast reaches the targets beside the impact but not the one at x =
    // 5.
    EXPECT_EQ(log.Count("blast hit target"), 2u);
    EXPECT_TRUE(log.Contains("'Shell' blast hit target 'Target -6'"));
    EXPECT_TRUE(log.Contains("'Shell' blast hit target 'Target 6'"));
    EXPECT_TRUE(shell) << "it lingers for 0.2 s";
    StepSeconds(0.25, kPhysicsFrame);
    EXPECT_FALSE(shell);
}

TEST_F(ShootTest, AShellThatHitsNothingGoesAtTheEndOfItsLife) {
    // Removes the launcher, so the shell made below is the one projectile in the test and its life
    // runs from its creation, not from a shot.
    Object::Destroy(FindObjectOfType<Shoot>()->transform()->root()->gameObject());
    GameObject* shell = ContentStore::Instance().Instantiate("Shell");
    // High enough to stay clear of the wall and targets for its whole life: free fall covers about
    // 44 units in 3 s.
    shell->transform()->SetPosition({0, 50, 0});
    Ref<GameObject> ref = shell;
    // With a life of 3 s it is still there after 2.9 s and gone after 3.1 s.
    StepSeconds(2.9, kPhysicsFrame);
    EXPECT_TRUE(ref);
    StepSeconds(0.2, kPhysicsFrame);
    EXPECT_FALSE(ref);
}

TEST_F(ShootTest, TheContentCheckNamesAProjectileWithoutALife) {
    EXPECT_EQ(ProjectileContentCheck::Run(ContentStore::Instance()), std::vector<std::string>{}) << "the fixture's shell lives 3 s";
    // Leaves out _maxLife, so it stays at 0, the value the check reports.
    GameObject* dud = testsupport::BuildFromJson({{"name", "Dud"}, {"components", {{{"type", "RangeProjectile"}}}}});
    GameObject* shell = ContentStore::Instance().Instantiate("Shell");
    // Find looks through the objects it is given and puts the place passed to it into the message.
    // The shell goes in beside the dud to show that a projectile with a life is not named.
    EXPECT_EQ(ProjectileContentCheck::Find({dud, shell}, "scene 'Range'"),
              std::vector<std::string>{"The RangeProjectile of 'Dud' in scene 'Range' has a _maxLife of 0: it would vanish the "
                                       "frame after it is fired"});
}

}  // namespace
