#include "engine/util/Random.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <random>

namespace engine {

namespace {

// Value() picks one of kSteps + 1 evenly spaced points, so 0 and 1 are both reachable.
constexpr uint32_t kSteps = 1u << 24;

std::mt19937_64& Generator() {
    static std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    return generator;
}

}  // namespace

void Random::Seed(uint64_t seed) { Generator().seed(seed); }

float Random::Range(float minInclusive, float maxInclusive) {
    // In double, so a range as wide as the whole float line cannot overflow.
    double t = Value();
    double value = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t;
    auto result = static_cast<float>(value);
    return std::clamp(result, std::min(minInclusive, maxInclusive),
                      std::max(minInclusive, maxInclusive));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int64_t> pick(minInclusive, int64_t{maxExclusive} - 1);
    return static_cast<int>(pick(Generator()));
}

float Random::Value() {
    std::uniform_int_distribution<uint32_t> pick(0, kSteps);
    return static_cast<float>(pick(Generator())) / static_cast<float>(kSteps);
}

glm::vec2 Random::InsideUnitCircle() {
    // The radius goes as the root of an even draw, since a ring's area grows with its radius.
    const float radius = std::sqrt(Value());
    const float angle = Range(0.0f, glm::two_pi<float>());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

uint64_t Random::Next() { return Generator()(); }

}  // namespace engine
