#include "platform/tween/Ease.h"

namespace arena {

namespace {

float Pow2(float x) { return x * x; }
float Pow3(float x) { return x * x * x; }
float Pow5(float x) { return x * x * x * x * x; }

float OutBounce(float t) {
    // Four parabolic arcs, each landing back on 1 with a smaller hop than the last.
    constexpr float kStrength = 7.5625f;
    constexpr float kSpan = 2.75f;
    if (t < 1.0f / kSpan) return kStrength * t * t;
    if (t < 2.0f / kSpan) {
        t -= 1.5f / kSpan;
        return kStrength * t * t + 0.75f;
    }
    if (t < 2.5f / kSpan) {
        t -= 2.25f / kSpan;
        return kStrength * t * t + 0.9375f;
    }
    t -= 2.625f / kSpan;
    return kStrength * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // The ends are returned as is: the formulas below are off by an ulp there for some eases.
    if (!(t > 0.0f)) return 0.0f;  // also catches NaN
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return Pow2(t);
        case Ease::OutQuad: return 1.0f - Pow2(1.0f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * Pow2(t) : 1.0f - Pow2(2.0f - 2.0f * t) * 0.5f;
        case Ease::InCubic: return Pow3(t);
        case Ease::OutCubic: return 1.0f - Pow3(1.0f - t);
        case Ease::InOutCubic: return t < 0.5f ? 4.0f * Pow3(t) : 1.0f - Pow3(2.0f - 2.0f * t) * 0.5f;
        case Ease::InQuint: return Pow5(t);
        case Ease::OutQuint: return 1.0f - Pow5(1.0f - t);
        case Ease::InOutQuint: return t < 0.5f ? 16.0f * Pow5(t) : 1.0f - Pow5(2.0f - 2.0f * t) * 0.5f;
        case Ease::OutBounce: return OutBounce(t);
    }
    return t;
}

}  // namespace arena
