/*
 * Tests the shared random generator by seeding it and then drawing from its static functions.
 * Since the draws advance one common state, each test sets its own seed first and so does not
 * depend on the tests run before it. Bounds are checked draw by draw, and the spread is judged
 * from the smallest and largest values or from counts per cell.
 */
#include "engine/util/Random.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace engine {
namespace {

constexpr int kDraws = 10000;

// Interleaves four kinds of draw, 200 values in all, so two runs agree only if each kind repeats
// in step with the others. Ints and floats both fit a double exactly, so comparing the lists loses
// nothing.
std::vector<double> MixedDraws() {
    std::vector<double> draws;
    for (int i = 0; i < 50; ++i) {
        draws.push_back(static_cast<double>(Random::Next()));
        draws.push_back(Random::Range(0, 1000));
        draws.push_back(Random::Range(-5.0f, 5.0f));
        draws.push_back(Random::Value());
    }
    return draws;
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
    Random::Seed(1234);
    auto first = MixedDraws();
    Random::Seed(1234);
    EXPECT_EQ(MixedDraws(), first);
    Random::Seed(1235);
    EXPECT_NE(MixedDraws(), first);
}

TEST(RandomTest, IntRangeNeverReturnsTheUpperBound) {
    Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < kDraws; ++i) {
        int value = Random::Range(0, 3);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 3);
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    for (int i = 0; i < kDraws; ++i) {
        // The upper bound is left out below zero too: -3 and -2 may come, -1 may not.
        int value = Random::Range(-3, -1);
        ASSERT_TRUE(value == -3 || value == -2) << value;
    }
}

TEST(RandomTest, IntRangeEdges) {
    Random::Seed(7);
    // An empty range and a reversed one both give the first argument, and a range one wide has
    // only its lower bound to give.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(5, 6), 5);
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    // This range is 4294967295 wide, more than an int holds, so a width computed as a signed int
    // would overflow.
    for (int i = 0; i < kDraws; ++i) ASSERT_LT(Random::Range(kMin, kMax), kMax);
}

TEST(RandomTest, FloatRangeStaysWithinBothBounds) {
    Random::Seed(11);
    struct Case {
        float a;
        float b;
    };
    const Case cases[] = {
        {1.5f, 2.5f},
        {2.5f, 1.5f},  // reversed: still between the two
        {-1e-7f, 1e-7f},
        {-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
    };
    // In the last case b - a exceeds the largest float and becomes infinite; an infinite or NaN
    // result would fail the bounds below.
    for (const auto& c : cases) {
        float low = std::min(c.a, c.b);
        float high = std::max(c.a, c.b);
        for (int i = 0; i < kDraws; ++i) {
            float value = Random::Range(c.a, c.b);
            ASSERT_GE(value, low) << c.a << ".." << c.b;
            ASSERT_LE(value, high) << c.a << ".." << c.b;
        }
    }
    EXPECT_EQ(Random::Range(3.25f, 3.25f), 3.25f);
}

TEST(RandomTest, ValueStaysWithinZeroAndOne) {
    Random::Seed(13);
    float low = 1.0f;
    float high = 0.0f;
    for (int i = 0; i < kDraws; ++i) {
        float value = Random::Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    // Spread over the whole interval, not stuck in a corner of it.
    EXPECT_LT(low, 0.01f);
    EXPECT_GT(high, 0.99f);
}

TEST(RandomTest, PointsInTheUnitDiscFallInsideItAndSpreadEvenlyOverItsArea) {
    // Ten rings of equal area times eight sectors: 80 cells, each as likely as the next.
    constexpr int kRings = 10;
    constexpr int kSectors = 8;
    constexpr int kPoints = 40000;
    Random::Seed(2024);
    std::array<int, kRings * kSectors> cells{};
    glm::vec2 sum(0.0f);
    for (int i = 0; i < kPoints; ++i) {
        const glm::vec2 p = Random::InsideUnitCircle();
        const float radiusSquared = glm::dot(p, p);
        ASSERT_LE(radiusSquared, 1.0f + 1e-6f) << p.x << ", " << p.y;
        sum += p;
        // Over an even disc the squared radius is itself evenly spread, so equal steps of it bound
        // rings of equal area: 0.37 falls in ring 3. A point on the rim would give ring 10, hence
        // the cap at 9.
        const int ring = std::min(kRings - 1, static_cast<int>(radiusSquared * kRings));
        // Moves the angle from -pi..pi to 0..two pi, so the sector index cannot be negative; a
        // full turn would give 8 and is capped at 7.
        const float angle = std::atan2(p.y, p.x) + glm::pi<float>();
        const int sector = std::min(kSectors - 1, static_cast<int>(angle / glm::two_pi<float>() * kSectors));
        ++cells[static_cast<size_t>(ring * kSectors + sector)];
    }
    // 40000 points over 80 cells make 500 expected in each.
    const double expected = static_cast<double>(kPoints) / cells.size();
    double chiSquare = 0.0;
    for (int count : cells) chiSquare += (count - expected) * (count - expected) / expected;
    // 79 degrees of freedom: a fair spread lies under 120 all but once in a thousand seeds;
    // points bunched at the centre (an even radius, say) score in the thousands.
    EXPECT_LT(chiSquare, 120.0);
    EXPECT_NEAR(sum.x / kPoints, 0.0f, 0.01f);
    EXPECT_NEAR(sum.y / kPoints, 0.0f, 0.01f);
}

}  // namespace
}  // namespace engine
