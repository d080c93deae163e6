#include "engine/util/SinglePrecision.h"

#include <cmath>

namespace engine {

float SinglePrecision::CeilOfProduct(float a, float b) {
    // A volatile store rounds the product to a float even where the compiler could keep it
    // wider (x87, or contracted into a later operation).
    volatile float product = a * b;
    return std::ceil(static_cast<float>(product));
}

float SinglePrecision::RoundHalfToEven(float value) {
    // Worked out by hand rather than through the rounding mode, which is process-wide state.
    const float floor = std::floor(value);
    const float above = value - floor;
    if (above > 0.5f) return floor + 1.0f;
    if (above < 0.5f) return floor;
    return std::fmod(floor, 2.0f) == 0.0f ? floor : floor + 1.0f;
}

}  // namespace engine
