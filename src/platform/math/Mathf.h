#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace arena {

/// Scalar math for gameplay code: angles in degrees, clamped interpolation, damping.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
    /// The smallest positive float (a denormal), not machine epsilon.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    /// Where `value` lies between a and b as 0..1; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }

    /// Steps toward target by at most maxDelta without passing it; a negative maxDelta moves away.
    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    /// As MoveTowards, but takes the short way around the circle.
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        const float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }

    /// Equal up to a relative error of 1e-6 (or a few denormals near zero).
    static bool Approximately(float a, float b) {
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }

    /// Wraps t into [0, length).
    static float Repeat(float t, float length) {
        const float r = Clamp(t - std::floor(t / length) * length, 0.0f, length);
        return r >= length ? 0.0f : r;
    }
    /// Runs t back and forth between 0 and length.
    static float PingPong(float t, float length) {
        const float r = Repeat(t, length * 2.0f);
        return length - std::fabs(r - length);
    }
    /// The shortest signed turn from current to target, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    /// Hermite ease between from and to; t is clamped.
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }

    /// Critically damped follow: reaches target in about smoothTime seconds and never overshoots.
    /// `velocity` is the caller's state between frames; a non-positive deltaTime leaves everything as is.
    static float SmoothDamp(float current, float target, float &velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
        if (deltaTime <= 0.0f) return current;
        smoothTime = std::max(0.0001f, smoothTime);
        const float omega = 2.0f / smoothTime;
        const float x = omega * deltaTime;
        const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        const float originalTarget = target;
        const float maxChange = maxSpeed * smoothTime;
        const float change = Clamp(current - target, -maxChange, maxChange);
        target = current - change;
        const float temp = (velocity + omega * change) * deltaTime;
        velocity = (velocity - omega * temp) * decay;
        float output = target + (change + temp) * decay;
        // Reached or passed the target (or sat on it and momentum would push it off): land there and stop.
        // Testing "at or beyond" matters: a step that rounds exactly onto the target keeps its velocity
        // otherwise, and the next step would carry on past it.
        if ((originalTarget - current) * (output - originalTarget) >= 0.0f) {
            output = originalTarget;
            velocity = 0.0f;
        }
        return output;
    }

    /// +1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    static float Abs(float f) { return std::fabs(f); }
    static constexpr int Abs(int i) { return i < 0 ? -i : i; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float p) { return std::exp(p); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    /// Nearest integer; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
    static float Round(float f) {
        const float lower = std::floor(f);
        const float frac = f - lower;
        if (frac < 0.5f) return lower;
        if (frac > 0.5f) return lower + 1.0f;
        return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
    }
    static int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
    static int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
    static int RoundToInt(float f) { return static_cast<int>(Round(f)); }

    static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
    /// The smallest power of two >= value (1 for values below 1).
    static constexpr int NextPowerOfTwo(int value) {
        if (value <= 1) return 1;
        unsigned v = static_cast<unsigned>(value - 1);
        v |= v >> 1;
        v |= v >> 2;
        v |= v >> 4;
        v |= v >> 8;
        v |= v >> 16;
        return static_cast<int>(v + 1);
    }
};

}  // namespace arena
