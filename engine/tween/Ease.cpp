/*
 * Maps linear progress to eased progress. Most shapes are written once in their In form; the Out
 * form is that curve turned about its centre, and the InOut form joins two half-size copies.
 * Bounce and elastic go the other way, with the Out form written first. Evaluate settles the end
 * points before any formula runs, so the helpers work on values between 0 and 1.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;

// Four parabolas of equal width factor, each shifted along t and raised so that they meet at 1.
// For t = 0.5 the second applies: t becomes about -0.0455, giving 0.0156 + 0.75 = 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float OutElastic(float t) {
    // The ends are pinned because the formula itself gives about 1.0005 at t = 1.
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
}

// InOut from an In shape: the first half runs it, the second half mirrors it.
template <class In>
float InOut(float t, In in) {
    // With a square as the In shape, 0.25 gives 0.25 * 0.5 = 0.125 and 0.75 gives 1 - 0.125 =
    // 0.875.
    return t < 0.5f ? in(t * 2.0f) * 0.5f : 1.0f - in((1.0f - t) * 2.0f) * 0.5f;
}

float Power(float t, int n) { return std::pow(t, static_cast<float>(n)); }
// Negative until t passes kBack / (kBack + 1), about 0.63; at 0.5 it is about -0.088.
float InBack(float t) { return t * t * ((kBack + 1.0f) * t - kBack); }
// The power alone would leave about 0.001 at t = 0.
float InExpo(float t) { return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f)); }
float InCirc(float t) { return 1.0f - std::sqrt(1.0f - t * t); }
float InSine(float t) { return 1.0f - std::cos(t * kPi * 0.5f); }
float InElastic(float t) { return 1.0f - OutElastic(1.0f - t); }
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // A square at 0.25 becomes 1 - 0.75 * 0.75 = 0.4375.
    auto out = [t](auto in) { return 1.0f - in(1.0f - t); };
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return InSine(t);
        case Ease::OutSine: return out(InSine);
        case Ease::InOutSine: return InOut(t, InSine);
        case Ease::InQuad: return Power(t, 2);
        case Ease::OutQuad: return out([](float x) { return Power(x, 2); });
        case Ease::InOutQuad: return InOut(t, [](float x) { return Power(x, 2); });
        case Ease::InCubic: return Power(t, 3);
        case Ease::OutCubic: return out([](float x) { return Power(x, 3); });
        case Ease::InOutCubic: return InOut(t, [](float x) { return Power(x, 3); });
        case Ease::InQuart: return Power(t, 4);
        case Ease::OutQuart: return out([](float x) { return Power(x, 4); });
        case Ease::InOutQuart: return InOut(t, [](float x) { return Power(x, 4); });
        case Ease::InQuint: return Power(t, 5);
        case Ease::OutQuint: return out([](float x) { return Power(x, 5); });
        case Ease::InOutQuint: return InOut(t, [](float x) { return Power(x, 5); });
        case Ease::InExpo: return InExpo(t);
        case Ease::OutExpo: return out(InExpo);
        case Ease::InOutExpo: return InOut(t, InExpo);
        case Ease::InCirc: return InCirc(t);
        case Ease::OutCirc: return out(InCirc);
        case Ease::InOutCirc: return InOut(t, InCirc);
        case Ease::InBack: return InBack(t);
        case Ease::OutBack: return out(InBack);
        case Ease::InOutBack: return InOut(t, InBack);
        case Ease::InElastic: return InElastic(t);
        case Ease::OutElastic: return OutElastic(t);
        case Ease::InOutElastic: return InOut(t, InElastic);
        case Ease::InBounce: return InBounce(t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return InOut(t, InBounce);
    }
    // A value outside the enum eases linearly.
    return t;
}

}  // namespace engine
