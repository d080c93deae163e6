/*
 * Pins down float arithmetic where the precision of a step or the rule for ties changes the
 * result. Both tests compare exactly, since the expected values are whole numbers.
 */
#include "engine/util/SinglePrecision.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::SinglePrecision;

namespace {

TEST(SinglePrecisionTest, TheProductIsRoundedToAFloatBeforeItsCeiling) {
    // In double 0.1f × 10 is 1.0000000149..., whose ceiling is 2.
    EXPECT_GT(std::ceil(static_cast<double>(0.1f) * 10.0), 1.0);
    struct Case {
        float a;
        float b;
        float ceiling;
    };
    const Case cases[] = {
        {0.1f, 10.0f, 1.0f}, {0.5f, 4.0f, 2.0f}, {0.25f, 3.0f, 1.0f}, {0.3f, 2.0f, 1.0f},
        {1.0f, 3.0f, 3.0f},  {0.0f, 7.0f, 0.0f}, {-0.5f, 4.0f, -2.0f}, {0.7f, 10.0f, 7.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(SinglePrecision::CeilOfProduct(c.a, c.b), c.ceiling) << c.a << " x " << c.b;
    // NaN equals nothing, itself included, so it cannot go through the table's equality check.
    EXPECT_TRUE(std::isnan(SinglePrecision::CeilOfProduct(NAN, 3.0f)));
}

TEST(SinglePrecisionTest, AHalfRoundsToTheEvenNeighbour) {
    struct Case {
        float value;
        float rounded;
    };
    // Only exact halves go by evenness: 2.5 drops to 2 and 3.5 climbs to 4, while 2.4 and 2.6 go
    // to the nearer number. Zero and negative zero compare equal, so the sign of a zero result is
    // not checked.
    const Case cases[] = {{2.5f, 2.0f}, {3.5f, 4.0f}, {-2.5f, -2.0f}, {-3.5f, -4.0f}, {0.5f, 0.0f},
                          {1.5f, 2.0f}, {2.4f, 2.0f}, {2.6f, 3.0f},   {-0.4f, -0.0f}, {7.0f, 7.0f}};
    for (const Case& c : cases) EXPECT_EQ(SinglePrecision::RoundHalfToEven(c.value), c.rounded) << c.value;
}

}  // namespace
