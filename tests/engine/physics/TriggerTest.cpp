/*
 * Checks which trigger callbacks a pair of colliders sends, to whom, on which step and in what
 * order. Each test places a trigger volume and a visitor, attaches listeners with Listen(),
 * advances the world with Steps() or Walk() and compares the shared log. A line has the listener's
 * object name, the hook and the other side's tag, which is why the object "Walker" appears as
 * "Player" in the zone's lines. Stays and fixed updates are logged only by listeners that have
 * been told to do so.
 */
#include "PhysicsTestWorld.h"

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using physicstest::PhysicsTest;

namespace {

using Lines = std::vector<std::string>;

// Counts whole lines that match exactly; used where a test cares how often something came but not
// what came around it.
size_t CountOf(const Lines& lines, const std::string& line) { return std::count(lines.begin(), lines.end(), line); }

class TriggerTest : public PhysicsTest {
protected:
    /// A static 2 x 2 x 2 trigger volume at the origin tagged "Zone".
    GameObject* Zone() {
        // The centre is at y = 1, so the volume stands on y = 0 and spans -1 to 1 in x and z.
        GameObject* zone = Object("Zone", {0, 1, 0}, "Zone");
        Box(zone, {2, 2, 2}, true);
        Listen(zone);
        return zone;
    }
    /// A kinematic capsule walker tagged "Player", standing at x.
    GameObject* Walker(float x) {
        GameObject* walker = Object("Walker", {x, 1, 0}, "Player");
        walker->AddComponent<CapsuleCollider>();
        Body(walker, true);
        Listen(walker);
        return walker;
    }
    /// Walks the object along +X, 0.1 per step, for the number of steps.
    void Walk(GameObject* go, int steps) {
        // Moving and stepping alternate, so the physics sees every position on the way. A single
        // large move could jump over the volume.
        for (int i = 0; i < steps; ++i) {
            go->transform()->Translate({0.1f, 0, 0});
            Steps(1);
        }
    }
};

TEST_F(TriggerTest, AKinematicBodyWalkingThroughAStaticVolumeEntersAndLeavesOnceOnBothSides) {
    Zone();
    GameObject* walker = Walker(-4.0f);
    // With a radius of 0.5 the capsule first touches the volume at x = -1.5, about 25 steps in. It
    // is clear again past x = 1.5, well before the second walk ends.
    Walk(walker, 30);  // to x = -1: inside
    EXPECT_EQ(log, (Lines{"Zone TriggerEnter Player", "Walker TriggerEnter Zone"}));
    log.clear();
    Walk(walker, 50);  // to x = 4: out the other side
    EXPECT_EQ(log, (Lines{"Zone TriggerExit Player", "Walker TriggerExit Zone"}));
}

TEST_F(TriggerTest, ADynamicBodyFallingIntoAVolumeEntersItWithItsTag) {
    Ground();
    Zone();
    GameObject* ball = Object("Ball", {0, 5, 0}, "Ball");
    Ball(ball, 0.25f);
    Body(ball);
    Listen(ball);
    // Two seconds: the ball needs about one to fall from y = 5 to the ground, and the rest lets it
    // settle. The trigger volume does not hold it up on the way.
    Steps(100);
    EXPECT_EQ(CountOf(log, "Zone TriggerEnter Ball"), 1u);
    EXPECT_EQ(CountOf(log, "Ball TriggerEnter Zone"), 1u);
    EXPECT_EQ(CountOf(log, "Zone TriggerExit Ball"), 0u) << "the ball rests inside the volume";
    EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.05f);
}

TEST_F(TriggerTest, CallbacksArriveAfterTheFixedUpdateOfTheStepThatFoundThem) {
    // Only the zone's listener logs its fixed update, so the walker has no such line in the
    // expected log.
    Zone()->GetComponent<physicstest::HookLog>()->logFixedUpdate = true;
    Walker(0.0f);
    Steps(1);
    EXPECT_EQ(log, (Lines{"Zone FixedUpdate", "Zone TriggerEnter Player", "Walker TriggerEnter Zone"}));
}

// One row per combination. The zone never has a body, and every row has at least one trigger, so
// what decides is the mover's body: the two rows without one expect nothing. moverKinematic is
// read only if there is a body.
struct PairCase {
    const char* name;
    bool moverHasBody;
    bool moverKinematic;
    bool moverIsTrigger;
    bool zoneIsTrigger;
    bool expectTrigger;
};

class TriggerPairTest : public TriggerTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairTest, ReportsOnlyWhatThePairCanReport) {
    const PairCase& c = GetParam();
    GameObject* zone = Object("Zone", {0, 1, 0}, "Zone");
    Box(zone, {2, 2, 2}, c.zoneIsTrigger);
    Listen(zone);
    GameObject* mover = Object("Mover", {-4, 1, 0}, "Player");
    Box(mover, {0.5f, 0.5f, 0.5f}, c.moverIsTrigger);
    // Without gravity a dynamic mover stays where it is put; there is no ground in this test to
    // hold it.
    if (c.moverHasBody) Body(mover, c.moverKinematic)->SetUseGravity(false);
    Listen(mover);
    // One step with the two well apart comes first, so the enter is caused by the move. The two
    // steps after it also show that the enter is not repeated.
    Steps(1);
    mover->transform()->SetPosition({0, 1, 0});
    Steps(2);
    EXPECT_EQ(CountOf(log, "Zone TriggerEnter Player"), c.expectTrigger ? 1u : 0u);
    EXPECT_EQ(CountOf(log, "Mover TriggerEnter Zone"), c.expectTrigger ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Motions, TriggerPairTest,
    ::testing::Values(PairCase{"KinematicIntoStaticTrigger", true, true, false, true, true},
                      PairCase{"DynamicIntoStaticTrigger", true, false, false, true, true},
                      PairCase{"KinematicTriggerIntoStaticCollider", true, true, true, false, true},
                      PairCase{"StaticColliderMovedIntoStaticTrigger", false, false, false, true, false},
                      PairCase{"StaticTriggerMovedIntoStaticTrigger", false, false, true, true, false},
                      PairCase{"KinematicTriggerIntoStaticTrigger", true, true, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, DisablingOrDestroyingAColliderInsideSendsNoExitAndEnablingSendsANewEnter) {
    Zone();
    GameObject* walker = Walker(0.0f);
    Steps(1);
    ASSERT_EQ(CountOf(log, "Zone TriggerEnter Player"), 1u);

    auto* capsule = walker->GetComponent<CapsuleCollider>();
    // The walker stays inside the volume all through the test, so any new enter comes from
    // switching it off and on. The count goes from 1 to 2 for the collider and to 3 for the whole
    // object.
    capsule->SetEnabled(false);
    Steps(3);
    EXPECT_EQ(CountOf(log, "Zone TriggerExit Player"), 0u);
    capsule->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(CountOf(log, "Zone TriggerEnter Player"), 2u);

    walker->SetActive(false);
    Steps(2);
    walker->SetActive(true);
    Steps(1);
    EXPECT_EQ(CountOf(log, "Zone TriggerEnter Player"), 3u);

    Object::Destroy(walker);
    Steps(3);
    EXPECT_EQ(CountOf(log, "Zone TriggerExit Player"), 0u);
    EXPECT_EQ(CountOf(log, "Walker TriggerExit Zone"), 0u);
}

TEST_F(TriggerTest, APairStaysOnEveryStepBetweenItsEnterAndItsExitAndNotOnceAColliderIsOff) {
    GameObject* zone = Zone();
    // Set on the zone's listener only, so the walker's stays are not in the log.
    zone->GetComponent<physicstest::HookLog>()->logStay = true;
    GameObject* walker = Walker(0.0f);
    Steps(1);
    EXPECT_EQ(log, (Lines{"Zone TriggerEnter Player", "Walker TriggerEnter Zone"}));
    // Four steps give four stays: the step that sent the enter sent no stay of its own.
    Steps(4);
    EXPECT_EQ(CountOf(log, "Zone TriggerStay Player"), 4u);
    walker->GetComponent<CapsuleCollider>()->SetEnabled(false);
    Steps(3);
    EXPECT_EQ(CountOf(log, "Zone TriggerStay Player"), 4u);
    walker->GetComponent<CapsuleCollider>()->SetEnabled(true);
    // Cleared after enabling but before the next step, so the new enter is the first line. The
    // walk of 40 steps ends at x = 4, well outside.
    log.clear();
    Walk(walker, 40);  // out the far side
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Zone TriggerEnter Player");
    EXPECT_EQ(log.back(), "Walker TriggerExit Zone");
    EXPECT_EQ(log[log.size() - 2], "Zone TriggerExit Player") << "no stay on the step that leaves";
}

TEST_F(TriggerTest, DisablingTheVolumeItselfSendsNoExitEither) {
    GameObject* zone = Zone();
    Walker(0.0f);
    Steps(1);
    // The same rule seen from the other side: here the volume is switched off, and it is the
    // walker that must hear no exit.
    zone->GetComponent<BoxCollider>()->SetEnabled(false);
    Steps(2);
    EXPECT_EQ(CountOf(log, "Walker TriggerExit Zone"), 0u);
    zone->GetComponent<BoxCollider>()->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(CountOf(log, "Walker TriggerEnter Zone"), 2u);
}

TEST_F(TriggerTest, ACallbackThatDestroysTheOtherSideStopsItsOwnHooks) {
    // Destroys the visitor in the middle of delivery. The zone's side is called first, so the
    // walker's own enter is still pending when this runs.
    class Crusher : public Component {
    public:
        void OnTriggerEnter(Collider& other) override { Object::Destroy(other.gameObject()); }
    };
    GameObject* zone = Zone();
    zone->AddComponent<Crusher>();
    Walker(0.0f);
    Steps(1);
    // The volume's own components all hear of it; the walker, now on its way out, does not.
    EXPECT_EQ(log, (Lines{"Zone TriggerEnter Player"}));
}

TEST_F(TriggerTest, AColliderOnAChildReportsToTheChildAndToTheBodysObject) {
    Zone();
    GameObject* walker = Object("Walker", {0, 1, 0}, "Player");
    // The body is on the parent and the collider on the child, with a listener on each. A single
    // contact therefore has to reach two objects.
    Body(walker, true);
    Listen(walker);
    GameObject* feet = Object("Feet", {0, 1, 0}, "Player");
    feet->transform()->SetParent(walker->transform());
    Box(feet, {0.5f, 0.5f, 0.5f});
    Listen(feet);
    Steps(1);
    EXPECT_EQ(CountOf(log, "Feet TriggerEnter Zone"), 1u);
    EXPECT_EQ(CountOf(log, "Walker TriggerEnter Zone"), 1u);
}

TEST_F(TriggerTest, DisabledComponentsHearNothing) {
    // Only the listener is disabled, not the collider, so the pair still forms and the walker
    // hears of it as usual.
    Zone()->GetComponent<physicstest::HookLog>()->SetEnabled(false);
    Walker(0.0f);
    Steps(1);
    EXPECT_EQ(log, (Lines{"Walker TriggerEnter Zone"}));
}

TEST_F(TriggerTest, LayersTheMatrixSeparatesNeverMeet) {
    GameObject* zone = Zone();
    zone->SetLayer(8);
    GameObject* walker = Walker(0.0f);
    walker->SetLayer(9);
    Physics::IgnoreLayerCollision(8, 9);
    // The two overlap from the start, so only the layer setting keeps the log empty. Once it is
    // lifted, the next step sends the enter without either having moved.
    Steps(2);
    EXPECT_TRUE(log.empty());
    Physics::IgnoreLayerCollision(8, 9, false);
    Steps(1);
    EXPECT_EQ(CountOf(log, "Zone TriggerEnter Player"), 1u);
    // Moving to an ignored layer at run time parts them (both still enabled: an exit).
    walker->SetLayer(8);
    Physics::IgnoreLayerCollision(8, 8);
    Steps(1);
    EXPECT_EQ(CountOf(log, "Zone TriggerExit Player"), 1u);
}

TEST_F(TriggerTest, AGrowingSphereReachesAWalkerStandingStill) {
    GameObject* spill = Object("Spill", {0, 1, 0}, "Spill");
    SphereCollider* sphere = Ball(spill, 0.1f, true);
    Listen(spill);
    Walker(2.0f);  // capsule radius 0.5: its side is 1.5 from the spill's centre
    Steps(2);
    EXPECT_TRUE(log.empty());
    // Neither object moves in this test, so the changed radius alone has to update the pair. A
    // radius of 1.4 falls 0.1 short of the walker's side, 1.6 reaches 0.1 into it, and 0.5 leaves
    // a gap of 1, which ends the pair within one step.
    sphere->SetRadius(1.4f);
    Steps(1);
    EXPECT_TRUE(log.empty());
    sphere->SetRadius(1.6f);
    Steps(1);
    EXPECT_EQ(CountOf(log, "Spill TriggerEnter Player"), 1u);
    sphere->SetRadius(0.5f);
    Steps(1);
    EXPECT_EQ(CountOf(log, "Spill TriggerExit Player"), 1u);
}

}  // namespace
