/*
 * Feeds ground velocities to a CharacterDriver and checks two results: the yaw of its body and the
 * Forward and Turn floats it writes to an Animator on a child object. Move is called directly
 * instead of stepping the engine, so the fixture sets Time::deltaTime by hand. No controller is
 * attached, and the floats are simply read back.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/CharacterDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Heading in degrees from the forward vector: 0 along +z, growing towards +x, so forward (1, 0, 0)
// gives 90. Height is ignored.
float Yaw(const Transform* t) {
    glm::vec3 f = t->forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

class CharacterDriverTest : public testsupport::EngineTest {
protected:
    CharacterDriverTest() {
        GameObject* body = GameObject::Create("Body");
        GameObject* model = GameObject::Create("Model");
        // The Animator sits on the child and the driver on the parent, so the driver has to reach
        // below its own object to find it.
        model->transform()->SetParent(body->transform());
        animator = model->AddComponent<Animator>();
        driver = body->AddComponent<CharacterDriver>();
        Time::deltaTime = kDt;
    }
    /// Calls Move once per frame for the number of frames.
    void Drive(const glm::vec3& velocity, int frames, bool rotate = true) {
        for (int i = 0; i < frames; ++i) driver->Move(velocity, false, false, rotate);
    }

    static constexpr float kDt = 0.02f;
    Animator* animator = nullptr;
    CharacterDriver* driver = nullptr;
};

// A velocity without a ground part has no direction, and normalizing a zero vector would give NaN.
// The rotation is checked for that because a NaN there would persist from frame to frame.
TEST_F(CharacterDriverTest, AZeroVelocityStandsStillWithoutNaN) {
    Drive({0, 0, 0}, 10);
    EXPECT_EQ(animator->GetFloat("Forward"), 0.0f);
    EXPECT_EQ(animator->GetFloat("Turn"), 0.0f);
    EXPECT_EQ(Yaw(driver->transform()), 0.0f);
    Drive({0, 5, 0}, 10);  // straight up: nothing on the ground plane
    EXPECT_FALSE(std::isnan(driver->transform()->rotation().w));
    EXPECT_EQ(animator->GetFloat("Forward"), 0.0f);
}

TEST_F(CharacterDriverTest, MovingAheadRaisesForwardToFullWithoutTurning) {
    // Fifty frames of 0.02 s make one second, enough for the gradual change of Forward to come
    // within a thousandth of its goal.
    Drive({0, 0, 3.5f}, 50);
    EXPECT_NEAR(animator->GetFloat("Forward"), 1.0f, 1e-3f);
    EXPECT_NEAR(animator->GetFloat("Turn"), 0.0f, 1e-6f);
    EXPECT_NEAR(Yaw(driver->transform()), 0.0f, 1e-4f);
    Drive({0, 0, 0}, 50);
    EXPECT_NEAR(animator->GetFloat("Forward"), 0.0f, 1e-3f) << "and settles back to rest";
}

TEST_F(CharacterDriverTest, AVelocityToTheSideTurnsTheBodyAtItsTurnSpeedAndReportsTheTurn) {
    driver->Move({1, 0, 0});  // 90 degrees right, standing: 180 degrees per second
    // One frame turns 180 * 0.02 = 3.6 degrees.
    EXPECT_NEAR(Yaw(driver->transform()), 180.0f * kDt, 1e-3f);
    EXPECT_GT(animator->GetFloat("Turn"), 0.0f);
    EXPECT_EQ(animator->GetFloat("Forward"), 0.0f) << "nothing of it lies ahead yet";
    Drive({1, 0, 0}, 100);
    EXPECT_NEAR(Yaw(driver->transform()), 90.0f, 1e-3f) << "it never turns past the direction";
    Drive({-1, 0, 0}, 1);
    EXPECT_LT(driver->turnAmount(), 0.5f);

    float before = Yaw(driver->transform());
    // The body still faces roughly +x, so +z lies to its left: Turn must go negative even though
    // the body itself is held.
    Drive({0, 0, 1}, 5, false);
    EXPECT_EQ(Yaw(driver->transform()), before) << "rotate off leaves the body as it is";
    EXPECT_LT(animator->GetFloat("Turn"), 0.0f);
}

}  // namespace
