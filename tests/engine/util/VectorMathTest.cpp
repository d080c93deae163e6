#include "engine/util/VectorMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;

namespace {

TEST(VectorMathTest, SafeNormalizeGivesZeroForVectorsWithNoDirection) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (glm::vec3 v : {glm::vec3(0), glm::vec3(1e-7f, 0, 0), glm::vec3(nan, 0, 0), glm::vec3(inf, 0, 0)}) {
        EXPECT_EQ(SafeNormalize(v), glm::vec3(0.0f)) << v.x;
    }
    EXPECT_EQ(SafeNormalize(glm::vec2(0.0f)), glm::vec2(0.0f));
}

TEST(VectorMathTest, SafeNormalizeKeepsTheDirectionOfRealVectors) {
    glm::vec3 n = SafeNormalize(glm::vec3(3, 0, 4));
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.z, 0.8f);
    EXPECT_FLOAT_EQ(glm::length(SafeNormalize(glm::vec3(1e-4f, 2e-4f, 0))), 1.0f);
    EXPECT_EQ(ClampMagnitude(glm::vec3(0, 6, 8), 5.0f), glm::vec3(0, 3, 4));
    EXPECT_EQ(ClampMagnitude(glm::vec3(0, 1, 0), 5.0f), glm::vec3(0, 1, 0));
}

}  // namespace
