#pragma once

namespace engine {

/// Arithmetic that must stay in single precision to give the results content was tuned on:
/// 0.1f × 10 is exactly 1 in single precision but a little above 1 in double.
class SinglePrecision {
public:
    /// ceil(a × b) with the product rounded to single precision first, never promoted.
    static float CeilOfProduct(float a, float b);
    /// The nearest whole number, a half going to the even neighbour (2.5 → 2, 3.5 → 4).
    static float RoundHalfToEven(float value);
};

}  // namespace engine
