/*
 * Drops, pushes and stacks bodies in a small world, then checks which collision hooks each side
 * hears and what data they carry. A test builds objects with the fixture's builders, attaches a
 * listener, runs a number of fixed steps and reads back the recorded lines, speeds or normals.
 * Listeners must be attached before the contact of interest, since an enter is reported when
 * touching begins. Step counts are chosen from the fall or flight time, with a margin for
 * settling.
 */
#include "PhysicsTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;
using physicstest::HookLog;
using physicstest::PhysicsTest;

namespace {

using Lines = std::vector<std::string>;

// Matches whole lines, so a count of 1 proves both that the hook came and that it was not
// repeated. A line that was not logged gives 0.
size_t CountOf(const Lines& lines, const std::string& line) { return std::count(lines.begin(), lines.end(), line); }

class CollisionTest : public PhysicsTest {};

TEST_F(CollisionTest, ALandingReportsItsImpactSpeedAndTheOtherSidesTagAndLayer) {
    GameObject* ground = Ground();
    ground->SetLayer(8);
    HookLog* groundHooks = Listen(ground);
    GameObject* ball = Object("Ball", {0, 5.25f, 0}, "Ball");
    Ball(ball, 0.25f);
    Body(ball);
    HookLog* ballHooks = Listen(ball);
    // The ball's underside starts at 5.25 - 0.25 = 5 m, which takes about 1.01 s or 51 steps to
    // fall. The remaining steps let it rest, so a repeated enter would show in the counts.
    Steps(80);
    EXPECT_EQ(CountOf(log, "Ball CollisionEnter Ground"), 1u);
    EXPECT_EQ(CountOf(log, "Ground CollisionEnter Ball"), 1u);
    // A 5 m drop lands at about sqrt(2 g h) = 9.9 m/s.
    EXPECT_NEAR(ballHooks->lastSpeed, std::sqrt(2.0f * 9.81f * 5.0f), 0.5f);
    EXPECT_NEAR(groundHooks->lastSpeed, ballHooks->lastSpeed, 1e-4f);
    EXPECT_EQ(ballHooks->lastOtherLayer, 8);

    // Moving the transform by code is enough to end the contact: the next step finds the pair
    // apart and tells both sides.
    ball->transform()->SetPosition({0, 3, 0});  // lifted clear
    Steps(1);
    EXPECT_EQ(CountOf(log, "Ball CollisionExit Ground"), 1u);
    EXPECT_EQ(CountOf(log, "Ground CollisionExit Ball"), 1u);
}

TEST_F(CollisionTest, ContactsPointFromTheOtherColliderTowardTheReceiver) {
    class Normals : public Component {
    public:
        // Starts at zero, so a hook that never ran or brought no contacts cannot pass for a normal
        // of 1 or -1.
        glm::vec3 normal{0.0f};
        int contacts = 0;
        void OnCollisionEnter(const Collision& c) override {
            contacts = c.contactCount();
            if (contacts > 0) normal = c.GetContact(0).normal;
        }
    };
    GameObject* ground = Ground();
    auto* groundNormals = ground->AddComponent<Normals>();
    GameObject* box = Object("Crate", {0, 1, 0});
    Box(box, {1, 1, 1});
    Body(box);
    auto* boxNormals = box->AddComponent<Normals>();
    // The crate's underside falls from 0.5 to 0 in about 0.32 s, or 16 steps, so 40 steps are
    // ample for the enter.
    Steps(40);
    ASSERT_GT(boxNormals->contacts, 0);
    EXPECT_NEAR(boxNormals->normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(groundNormals->normal.y, -1.0f, 1e-3f);
}

TEST_F(CollisionTest, KinematicBodiesPushingStaticOnesReportNoCollision) {
    Ground();
    // The mover's underside is at 0.4 - 0.5 = -0.1, so it already overlaps the ground by 0.1 and
    // the empty log is not for want of contact.
    GameObject* mover = Object("Mover", {0, 0.4f, 0});
    Box(mover, {1, 1, 1});
    Body(mover, true);
    Listen(mover);
    Steps(5);
    EXPECT_TRUE(log.empty());
}

TEST_F(CollisionTest, AStackOfBoxesStandsUntilAFastBallKnocksItOver) {
    Ground();
    std::vector<GameObject*> stack;
    for (int i = 0; i < 4; ++i) {
        // Centres at 0.5, 1.5, 2.5 and 3.5 make the unit crates touch face to face from the start,
        // with no drop to disturb the stack.
        GameObject* crate = Object("Crate" + std::to_string(i), {0, 0.5f + i * 1.0f, 0});
        Box(crate, {1, 1, 1});
        Body(crate);
        stack.push_back(crate);
    }
    Steps(100);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(stack[i]->transform()->position().x, 0.0f, 0.02f) << "crate " << i << " stands";
        EXPECT_NEAR(stack[i]->transform()->position().y, 0.5f + i, 0.05f);
    }

    GameObject* ball = Object("Ball", {-4, 3.5f, 0}, "Ball");
    Ball(ball, 0.3f);
    Rigidbody* rb = Body(ball, false, 3.0f);
    // Without gravity the ball flies level at y = 3.5, the centre height of the top crate.
    rb->SetUseGravity(false);
    // An impulse is mass times speed, so 3 kg at 20 m/s needs 60. The gap from the ball's surface
    // at -3.7 to the crate's face at -0.5 is crossed in about 8 steps.
    rb->AddForce({20 * 3.0f, 0, 0}, ForceMode::Impulse);  // 20 m/s at the top crate
    Listen(stack[3]);
    Steps(150);
    EXPECT_EQ(CountOf(log, "Crate3 CollisionEnter Ball"), 1u);
    EXPECT_LT(stack[3]->transform()->position().y, 2.0f) << "the top crate has fallen";
    EXPECT_GT(stack[3]->transform()->position().x, 0.5f) << "away from the ball";
}

/// Writes "Fixed" for each fixed step and "Enter", "Stay" or "Exit" for the collisions heard.
class StayLog : public Component {
public:
    // Must point at a list before the first step, because the hooks write through it without a
    // check.
    Lines* log = nullptr;
    int contactsInStays = 0;
    void FixedUpdate() override { log->push_back("Fixed"); }
    void OnCollisionEnter(const Collision&) override { log->push_back("Enter"); }
    void OnCollisionStay(const Collision& c) override {
        log->push_back("Stay");
        // Counts a stay only if it has contacts and names the crate as the other side, so a stay
        // with empty data is heard but not counted.
        if (c.contactCount() > 0 && c.collider()->gameObject()->name() == "Crate") ++contactsInStays;
    }
    void OnCollisionExit(const Collision&) override { log->push_back("Exit"); }
};

TEST_F(CollisionTest, StaysComeEachFixedStepAfterTheStepBetweenEnterAndExit) {
    GameObject* ground = Ground();
    auto* hears = ground->AddComponent<StayLog>();
    Lines heard;
    hears->log = &heard;
    // The underside starts 0.05 above the ground, and the first step moves it only about 0.004, so
    // one step gives a lone "Fixed".
    GameObject* crate = Object("Crate", {0, 0.55f, 0});
    Box(crate, {1, 1, 1});
    Body(crate);
    Steps(1);
    ASSERT_EQ(heard, (Lines{"Fixed"})) << "not touching yet";
    int steps = 1;
    // The cap of 50 steps ends the loop if no enter comes; the check below then fails on "Fixed"
    // as the last line.
    while (std::find(heard.begin(), heard.end(), "Enter") == heard.end() && steps < 50) {
        Steps(1);
        ++steps;
    }
    ASSERT_EQ(heard.back(), "Enter");
    // Drops the approach and the enter, so the list compared below starts with the first full step
    // of contact.
    heard.clear();
    Steps(6);
    crate->transform()->SetPosition({0, 3, 0});  // lifted clear
    // The first of these steps notices the lift and reports the exit in place of a stay; the
    // second shows that nothing follows it.
    Steps(2);
    EXPECT_EQ(heard, (Lines{"Fixed", "Stay", "Fixed", "Stay", "Fixed", "Stay", "Fixed", "Stay", "Fixed", "Stay",
                            "Fixed", "Stay", "Fixed", "Exit", "Fixed"}));
    EXPECT_EQ(hears->contactsInStays, 6) << "each stay carries its step's contacts";
}

}  // namespace
