/*
 * Checks the vector helpers on ordinary values and on input that could yield NaN: zero vectors,
 * infinite parts, frames without time. The SmoothDamp tests run it frame by frame, feeding each
 * position and velocity into the next call, and judge the path as well as the end point. Single
 * calls then cover its degenerate arguments.
 */
#include "engine/util/VectorMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;

namespace {

TEST(VectorMathTest, SafeNormalizeGivesZeroForVectorsWithNoDirection) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A length of 1e-7 counts as no direction, while the next test expects one of about 2.2e-4 to
    // be normalized, so the cutoff must lie between them.
    for (glm::vec3 v : {glm::vec3(0), glm::vec3(1e-7f, 0, 0), glm::vec3(nan, 0, 0), glm::vec3(inf, 0, 0)}) {
        EXPECT_EQ(SafeNormalize(v), glm::vec3(0.0f)) << v.x;
    }
    EXPECT_EQ(SafeNormalize(glm::vec2(0.0f)), glm::vec2(0.0f));
}

TEST(VectorMathTest, SafeNormalizeKeepsTheDirectionOfRealVectors) {
    // A 3-4-5 triangle: the length is 5, so the parts become 3/5 and 4/5.
    glm::vec3 n = SafeNormalize(glm::vec3(3, 0, 4));
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.z, 0.8f);
    EXPECT_FLOAT_EQ(glm::length(SafeNormalize(glm::vec3(1e-4f, 2e-4f, 0))), 1.0f);
    // The length is 10, so a limit of 5 halves the vector; the shorter one below must come back
    // unchanged.
    EXPECT_EQ(ClampMagnitude(glm::vec3(0, 6, 8), 5.0f), glm::vec3(0, 3, 4));
    EXPECT_EQ(ClampMagnitude(glm::vec3(0, 1, 0), 5.0f), glm::vec3(0, 1, 0));
}

TEST(VectorMathTest, AnglesAreInDegreesAndSignedByTheTurnAboutTheAxis) {
    const glm::vec3 up(0, 1, 0);
    struct Case {
        glm::vec3 from, to;
        float angle, signedAboutUp;
    };
    // Turning from +z to +x about +y counts as positive, and to -x as negative. Opposite vectors
    // have a zero cross product and so no side to turn to; +180 is expected there. A zero vector
    // gives 0 rather than NaN, and the third case shows that lengths do not matter.
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, 90.0f, 90.0f},
        {{0, 0, 1}, {-1, 0, 0}, 90.0f, -90.0f},
        {{0, 0, 2}, {1, 0, 1}, 45.0f, 45.0f},
        {{0, 0, 1}, {0, 0, -3}, 180.0f, 180.0f},
        {{0, 0, 1}, {0, 0, 1}, 0.0f, 0.0f},
        {{0, 0, 0}, {1, 0, 0}, 0.0f, 0.0f},
        {{1, 0, 0}, {0, 0, 0}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Angle(c.from, c.to), c.angle, 1e-3f) << c.to.x << " " << c.to.z;
        EXPECT_NEAR(SignedAngle(c.from, c.to, up), c.signedAboutUp, 1e-3f) << c.to.x << " " << c.to.z;
    }
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

constexpr float kFrame = 1.0f / 60.0f;

TEST(VectorMathTest, SmoothDampSettlesOnTheTargetInAboutItsSmoothTime) {
    glm::vec3 position(0.0f);
    glm::vec3 velocity(0.0f);
    const glm::vec3 target(10, 0, -5);
    float halfwayAt = -1.0f;
    // 120 frames are two seconds, more than six smooth times of 0.3.
    for (int frame = 1; frame <= 120; ++frame) {
        // The velocity is both input and output: it carries the spring's state from frame to
        // frame, so the same variable has to be passed each time.
        position = SmoothDamp(position, target, velocity, 0.3f, kFrame);
        // Only the first crossing is kept. If none happens the value stays at -1 and fails the
        // lower bound below.
        if (halfwayAt < 0.0f && glm::length(position) >= 0.5f * glm::length(target)) halfwayAt = frame * kFrame;
    }
    EXPECT_LT(glm::length(target - position), 0.01f);
    EXPECT_LT(glm::length(velocity), 0.1f);
    // A critically damped spring covers half the way in about half its smooth time.
    EXPECT_GT(halfwayAt, 0.1f);
    EXPECT_LT(halfwayAt, 0.35f);
}

TEST(VectorMathTest, SmoothDampNeverPassesTheTargetNorGoesFasterThanItsMaxSpeed) {
    struct Case {
        const char* name;
        glm::vec3 velocity;  // the spring's state as the approach begins
        float maxSpeed;
    };
    // At a speed of 200 one frame covers about 3.3 units, so without a check the target 10 units
    // away would be passed within four frames.
    const Case cases[] = {
        {"from rest, capped", glm::vec3(0.0f), 5.0f},
        {"rushing in, capped", {200, 0, 0}, 5.0f},
        {"rushing in, uncapped", {200, 0, 0}, std::numeric_limits<float>::infinity()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        glm::vec3 position(0.0f);
        glm::vec3 velocity = c.velocity;
        for (int frame = 0; frame < 600; ++frame) {
            const glm::vec3 next = SmoothDamp(position, {10, 0, 0}, velocity, 0.5f, kFrame, c.maxSpeed);
            ASSERT_LE(next.x, 10.0f) << "frame " << frame;
            // Measures the speed from the distance really moved, not from the reported velocity;
            // one percent is left for rounding.
            if (std::isfinite(c.maxSpeed)) ASSERT_LE(glm::length(next - position) / kFrame, c.maxSpeed * 1.01f);
            position = next;
        }
        EXPECT_NEAR(position.x, 10.0f, 1e-3f);
    }
}

TEST(VectorMathTest, SmoothDampGivesNoNaNForFramesOfNoTimeOrSpringsOfNoSmoothTime) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float smoothTime;
        float deltaTime;
        glm::vec3 velocity;
        float maxSpeed;
        bool moves;
    };
    const Case cases[] = {
        {"a frame of no time", 0.3f, 0.0f, {1, 0, 0}, 10.0f, false},
        {"a negative frame", 0.3f, -kFrame, {1, 0, 0}, 10.0f, false},
        {"no smooth time", 0.0f, kFrame, {0, 0, 0}, 1e9f, true},
        {"a negative smooth time", -1.0f, kFrame, {0, 0, 0}, 1e9f, true},
        {"a smooth time that is not a number", nan, kFrame, {0, 0, 0}, 1e9f, true},
        {"a spoiled velocity", 0.3f, kFrame, {nan, 0, 0}, 10.0f, true},
        {"no speed allowed", 0.3f, kFrame, {0, 0, 0}, 0.0f, false},
        {"a negative max speed", 0.3f, kFrame, {0, 0, 0}, -5.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        glm::vec3 velocity = c.velocity;
        const glm::vec3 from(1, 2, 3);
        const glm::vec3 to(4, 2, 3);
        const glm::vec3 result = SmoothDamp(from, to, velocity, c.smoothTime, c.deltaTime, c.maxSpeed);
        EXPECT_TRUE(Finite(result));
        EXPECT_TRUE(Finite(velocity));
        // The two points differ only in x, by 3 units. A moving case must get nearer without
        // passing the target, and the others must return the start exactly.
        if (c.moves) {
            EXPECT_GT(result.x, from.x);
            EXPECT_LE(result.x, to.x);
        } else {
            EXPECT_EQ(result, from);
        }
    }
}

}  // namespace
