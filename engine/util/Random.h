#pragma once

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

/// The game's one source of randomness: a 64-bit Mersenne Twister seeded from the system
/// at start, and repeatable after Seed. Not thread-safe: use it from the main thread only.
class Random {
public:
    static void Seed(uint64_t seed);

    /// A value from minInclusive to maxInclusive, both ends included. With min above max the
    /// value still lies between the two.
    static float Range(float minInclusive, float maxInclusive);

    /// A value from minInclusive up to but not including maxExclusive; minInclusive when
    /// maxExclusive <= minInclusive.
    static int Range(int minInclusive, int maxExclusive);

    /// A value from 0 to 1, both included.
    static float Value();

    /// A point drawn evenly over the disc of radius 1 about the origin (its edge included):
    /// every patch of the disc is as likely as any other of the same area.
    static glm::vec2 InsideUnitCircle();

    /// The next raw 64 bits.
    static uint64_t Next();
};

}  // namespace engine
