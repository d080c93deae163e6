/*
 * Builds obstacles from JSON at the origin and warps people into them to check slows, stuns,
 * noises, growing spills and resets. A slow is read as the agent's speed, 4 normally and 2 under a
 * modifier of -0.5, together with the obstacle's Modified list, which has to empty again when the
 * slow ends. Time matters in the later tests, which step the world to just before and just after a
 * moment at which something should happen. Several tests also switch an obstacle off halfway,
 * because its effects and pending resets must not be lost or left behind.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "support/ContentSnippet.h"
#include "support/PlayerWorld.h"
#include "world/obstacles/Obstacle.h"
#include "world/stealth/AwarenessController.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

/// Obstacles on flat ground at the origin; people stand well away at x = 10 until a test walks
/// them in. The plain walker carries its collider on its own object; the shopper, tagged "NPC",
/// carries it on a child below its mover.
class ObstacleTest : public playertest::PlayerWorld {
protected:
    ObstacleTest() { FlatGround(); }

    // The fields are taken by value because the type is added to them here; a caller passes just
    // what differs from the defaults.
    static Obstacle* Spill(nlohmann::json fields, const char* collider = "BoxCollider") {
        nlohmann::json shape = {{"type", collider}, {"_isTrigger", true}};
        // The box is centred at y = 1 and covers x from -1 to 1 and the height from the ground to
        // 2. The sphere starts with no radius, so it reaches someone only once it has grown.
        if (std::string(collider) == "BoxCollider") shape["_size"] = {2, 2, 2};
        else shape["_radius"] = 0.0;
        fields["type"] = "Obstacle";
        return testsupport::BuildFromJson<Obstacle>(
            {{"name", "Spill"}, {"position", {0, 1, 0}}, {"components", nlohmann::json::array({shape, fields})}});
    }
    // The modifier is a share of the speed: -0.5 takes half away, so 4 becomes 2.
    static nlohmann::json Slow(float value = -0.5f) { return {{"_movementModifier", {{"Modifier", {{"_modifier", value}}}}}}; }

    // The obstacle meets the collider on the child, while the mover, agent and body are on the
    // parent, so the effect has to find its way up to the mover. Both objects carry the NPC tag.
    BaseMovement* Shopper() {
        nlohmann::json shopper = {
            {"name", "Shopper"},
            {"tag", "NPC"},
            {"position", {10, 0, 0}},
            {"components",
             {{{"type", "NavMeshAgent"}, {"_radius", 0.4}},
              {{"type", "Rigidbody"}, {"_isKinematic", true}, {"_useGravity", false}},
              {{"type", "BaseMovement"}, {"_movementConfig", "movement/PlayerMovement"}}}},
            {"children",
             {{{"name", "Body"},
               {"tag", "NPC"},
               {"components", {{{"type", "CapsuleCollider"}, {"_center", {0, 1, 0}}, {"_radius", 0.4}, {"_height", 2.0}}}}}}}};
        return testsupport::BuildFromJson<BaseMovement>(shopper);
    }
    void Put(Movement* mover, const glm::vec3& at) {
        mover->Agent()->Warp(at);
        Step(3);
    }
};

TEST_F(ObstacleTest, ASpillSlowsWhileInsideAndLetsGoOnLeavingEvenForAColliderOnAChild) {
    Obstacle* spill = Spill(Slow());
    // Both people are created before the loop starts and share one spill. Each is taken out again
    // at the end of its round, so the list has one entry at a time.
    for (BaseMovement* mover : {Walker({10, 0, 0}), Shopper()}) {
        SCOPED_TRACE(mover->gameObject()->name());
        Step(2);
        EXPECT_FLOAT_EQ(AgentSpeed(mover), 4.0f);
        Put(mover, {0, 0, 0});
        EXPECT_FLOAT_EQ(AgentSpeed(mover), 2.0f);
        ASSERT_EQ(spill->MovementModifier().Modified.size(), 1u);
        Put(mover, {10, 0, 0});
        EXPECT_FLOAT_EQ(AgentSpeed(mover), 4.0f) << "the slow never sticks";
        EXPECT_TRUE(spill->MovementModifier().Modified.empty());
        Put(mover, {0, 0, 0});
        Put(mover, {0.5f, 0, 0});  // still inside: nothing new
        EXPECT_FLOAT_EQ(AgentSpeed(mover), 2.0f) << "one modifier per source";
        EXPECT_EQ(spill->MovementModifier().Modified.size(), 1u);
        Put(mover, {10, 0, 0});
    }
}

TEST_F(ObstacleTest, OnlyPeopleTriggerAndOnlyThePlayerWhenAsked) {
    struct Case {
        const char* name;
        bool onlyPlayer;
        int walkerHits;
        int shopperHits;
    };
    // The columns are the hits each visitor adds. With the player filter on, the shopper adds none
    // because it is tagged NPC.
    const Case cases[] = {{"anyone", false, 1, 1}, {"only the player", true, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // DisableTrigger is off because a stun would otherwise switch its collider off at the
        // first hit, and the second visitor would find nothing to enter.
        Obstacle* stun = Spill({{"_obstacleType", "StunEffect"}, {"_onlyPlayer", c.onlyPlayer}, {"DisableTrigger", false}});
        int hits = 0;
        Subscription sub = stun->OnObstacleTrigger.Subscribe([&] { ++hits; });
        GameObject* crate = GameObject::Create("Crate");
        crate->AddComponent<SphereCollider>();
        crate->transform()->SetPosition({0, 1, 0});
        Step(3);
        EXPECT_EQ(hits, 0) << "an untagged object never triggers";
        BaseMovement* walker = Walker({10, 0, 0});
        Put(walker, {0, 0, 0});
        EXPECT_EQ(hits, c.walkerHits);
        BaseMovement* shopper = Shopper();
        Put(shopper, {0, 0, 0});
        // The hits add up over both visitors: 1 + 1 = 2 for anyone, 1 + 0 = 1 for the player
        // alone.
        EXPECT_EQ(hits, c.walkerHits + c.shopperHits);
        // Everything that stands at the origin is removed, and a step run, before the next case
        // builds there. A leftover person would otherwise be hit by the new obstacle.
        Object::Destroy(stun->gameObject());
        Object::Destroy(walker->gameObject());
        Object::Destroy(shopper->gameObject());
        Object::Destroy(crate);
        Step();
    }
}

TEST_F(ObstacleTest, AStunFiresOnceUntilItsResetSwitchesTheTriggerBackOn) {
    // DisableTrigger is left at its default here, which switches the collider off after the hit;
    // the reset two seconds later is what brings it back.
    Obstacle* stun = Spill({{"_obstacleType", "StunEffect"}, {"_stun", {{"Duration", 1.0}}}, {"HasReset", true},
                            {"ResetDuration", 2.0}});
    int resets = 0;
    Subscription sub = stun->OnObstacleReset.Subscribe([&] { ++resets; });
    BaseMovement* walker = Walker({10, 0, 0});
    Put(walker, {0, 0, 0});
    EXPECT_TRUE(walker->Stunned());
    EXPECT_FALSE(stun->gameObject()->GetComponent<Collider>()->enabled());
    Put(walker, {10, 0, 0});  // a collider switched on around someone would fire again at once
    // The steps inside the two Put calls have already used a little of the two seconds, so 1.8
    // more still falls short and another 0.2 passes the end.
    StepSeconds(1.8);
    EXPECT_EQ(resets, 0);
    StepSeconds(0.2);
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(stun->gameObject()->GetComponent<Collider>()->enabled()) << "switched on again by the reset";
}

TEST_F(ObstacleTest, EachTriggerPostponesTheReset) {
    Obstacle* stun = Spill({{"_obstacleType", "StunEffect"}, {"HasReset", true}, {"ResetDuration", 5.0},
                            {"DisableTrigger", false}});
    int resets = 0;
    Subscription sub = stun->OnObstacleReset.Subscribe([&] { ++resets; });
    BaseMovement* walker = Walker({10, 0, 0});
    Put(walker, {0, 0, 0});
    // The walker has to leave first, so that coming back counts as a new entry and triggers again.
    Put(walker, {10, 0, 0});
    StepSeconds(3.0);
    Put(walker, {0, 0, 0});
    // The second hit comes a little after 3 seconds, which moves the reset from about 5 to about
    // 8. This wait ends just before that, and the 0.3 that follows goes past it.
    StepSeconds(4.8);
    EXPECT_EQ(resets, 0) << "five seconds after the first has passed";
    StepSeconds(0.3);
    EXPECT_EQ(resets, 1);
}

TEST_F(ObstacleTest, ANoiseAlertsEveryMeterInReachAndStunsTheOneWhoMadeIt) {
    auto meterAt = [](const char* name, const glm::vec3& at) {
        return testsupport::BuildFromJson<AwarenessController>(
            {{"name", name}, {"position", {at.x, at.y, at.z}}, {"components", {{{"type", "AwarenessController"}}}}});
    };
    // The meters share the obstacle's height of 1, so they are exactly 3 and 3.1 units from it.
    // The first is on the limit and still alerted; the second is just beyond.
    AwarenessController* inReach = meterAt("Near", {3, 1, 0});
    AwarenessController* outOfReach = meterAt("Far", {3.1f, 1, 0});
    Spill({{"_obstacleType", "NoiseEffect"}, {"_noise", {{"StunDuration", 0.5}}}});
    BaseMovement* walker = Walker({10, 0, 0});
    Put(walker, {0, 0, 0});
    EXPECT_FLOAT_EQ(inReach->CurrentAwareness(), 40.0f);
    EXPECT_FLOAT_EQ(outOfReach->CurrentAwareness(), 0.0f);
    EXPECT_TRUE(walker->Stunned());
}

TEST_F(ObstacleTest, AGrowingSpillGrowsHoldsShrinksAndThenLetsGo) {
    Obstacle* spill = Spill({{"_movementModifier", {{"Modifier", {{"_modifier", -0.5}}}, {"Grow", true}}}}, "SphereCollider");
    auto* sphere = spill->gameObject()->GetComponent<SphereCollider>();
    // The walker stands half a unit from the centre and never moves: the spill has to come to it.
    BaseMovement* walker = Walker({0.5f, 0, 0});
    Step();
    // Nobody can walk into a sphere of radius zero, so the growth is started by hand.
    spill->Activate();
    spill->Activate();  // already growing: nothing more
    // Two seconds bring the radius to 3. It still holds six seconds later, at 8, and is back to
    // zero by 10.1.
    StepSeconds(2.0);
    EXPECT_FLOAT_EQ(sphere->radius(), 3.0f);
    EXPECT_FLOAT_EQ(AgentSpeed(walker), 2.0f) << "the grown spill caught the walker";
    StepSeconds(6.0);
    EXPECT_FLOAT_EQ(sphere->radius(), 3.0f);
    StepSeconds(2.1);
    EXPECT_FLOAT_EQ(sphere->radius(), 0.0f);
    EXPECT_FLOAT_EQ(AgentSpeed(walker), 4.0f) << "the end of the spill lifts the slow";
    EXPECT_FALSE(spill->MovementModifier().Active);
}

TEST_F(ObstacleTest, DisablingASpillLiftsItsSlowFromEveryone) {
    Obstacle* spill = Spill(Slow());
    BaseMovement* walker = Walker({10, 0, 0});
    Put(walker, {0, 0, 0});
    // No step runs before the checks, so disabling must lift the slow itself instead of waiting
    // for an exit.
    spill->SetEnabled(false);
    EXPECT_FLOAT_EQ(AgentSpeed(walker), 4.0f);
    EXPECT_TRUE(spill->MovementModifier().Modified.empty());
}

TEST_F(ObstacleTest, ASpillSwitchedOffWhileGrowingGrowsAgainWhenSwitchedBackOn) {
    Obstacle* spill = Spill({{"_movementModifier", {{"Modifier", {{"_modifier", -0.5}}}, {"Grow", true}}}}, "SphereCollider");
    auto* sphere = spill->gameObject()->GetComponent<SphereCollider>();
    Step();
    spill->Activate();
    // One second is half of the growth, so the spill is switched off while its radius is still
    // changing.
    StepSeconds(1.0);
    spill->gameObject()->SetActive(false);
    // Activate does nothing on a spill that is still active, so this must be cleared or the second
    // growth below could not start.
    EXPECT_FALSE(spill->MovementModifier().Active);
    spill->gameObject()->SetActive(true);
    spill->Activate();
    // Slightly more than the two seconds that a whole growth takes.
    StepSeconds(2.05);
    EXPECT_FLOAT_EQ(sphere->radius(), 3.0f) << "it grew in full again";
}

TEST_F(ObstacleTest, AStunSwitchedOffWhileItsResetIsPendingHasItsTriggerBackWhenSwitchedOn) {
    Obstacle* stun = Spill({{"_obstacleType", "StunEffect"}, {"_stun", {{"Duration", 0.5}}}, {"HasReset", true},
                            {"ResetDuration", 2.0}});
    int resets = 0;
    Subscription sub = stun->OnObstacleReset.Subscribe([&] { ++resets; });
    BaseMovement* walker = Walker({10, 0, 0});
    Put(walker, {0, 0, 0});
    Put(walker, {10, 0, 0});
    // Makes sure the reset is still waiting; otherwise switching the object off would prove
    // nothing.
    ASSERT_TRUE(stun->ResetPending());
    stun->gameObject()->SetActive(false);
    EXPECT_EQ(resets, 1) << "the pending reset is done at once";
    stun->gameObject()->SetActive(true);
    EXPECT_TRUE(stun->gameObject()->GetComponent<Collider>()->enabled());
    // Lets the half-second stun from the first hit run out, so the stun checked below must come
    // from the second.
    StepSeconds(1.0);
    Put(walker, {0, 0, 0});
    EXPECT_TRUE(walker->Stunned()) << "it fires again";
}

}  // namespace
