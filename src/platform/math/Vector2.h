/*
 * Two-component float vector maths, with no state beyond the two components. Length-based work
 * starts from sqrMagnitude, so comparisons can be made on squares and the square root is taken
 * only when a real length is needed. Functions that need a square root, an angle or a stream are
 * plain inline; the rest are constexpr. The static helpers leave their arguments alone and return
 * a new value.
 */
#pragma once

#include "platform/math/Mathf.h"

#include <cmath>
#include <ostream>

namespace arena {

/// A 2D point or direction (screen positions, UI, stick input).
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    // Only declared here, because a constexpr object of this type needs the complete class; the
    // values follow the struct.
    static const Vector2 zero, one, up, down, left, right;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    /// Unit length copy; vectors too short to have a direction become zero.
    Vector2 normalized() const {
        const float m = magnitude();
        // The cutoff also keeps the division away from zero: (3, 4) has length 5 and gives (0.6,
        // 0.8), while (0, 0) stays (0, 0).
        return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
    }
    void Normalize() { *this = normalized(); }

    // Index 0 is x; every other index, not just 1, gives y.
    constexpr float &operator[](int i) { return i == 0 ? x : y; }
    constexpr float operator[](int i) const { return i == 0 ? x : y; }

    constexpr Vector2 &operator+=(const Vector2 &o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2 &operator-=(const Vector2 &o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2 &operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr Vector2 &operator/=(float s) { x /= s; y /= s; return *this; }

    static constexpr float Dot(const Vector2 &a, const Vector2 &b) { return a.x * b.x + a.y * b.y; }
    // Subtracts by component because the free operator- is declared only after the struct.
    static float Distance(const Vector2 &a, const Vector2 &b) { return Vector2(a.x - b.x, a.y - b.y).magnitude(); }
    // t outside 0..1 extrapolates: from 2 to 6, t = 1.5 gives 8.
    static constexpr Vector2 LerpUnclamped(const Vector2 &a, const Vector2 &b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Lerp(const Vector2 &a, const Vector2 &b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector2 MoveTowards(const Vector2 &current, const Vector2 &target, float maxDelta) {
        const Vector2 d(target.x - current.x, target.y - current.y);
        const float sqr = d.sqrMagnitude();
        // The zero test protects the division below. The sign test is needed because squaring
        // would hide a negative maxDelta, which has to fall through and step away from target.
        if (sqr == 0.0f || (maxDelta >= 0.0f && sqr <= maxDelta * maxDelta)) return target;
        // From (0, 0) toward (3, 4) with maxDelta 2, s is 2 / 5 = 0.4 and the step ends at (1.2,
        // 1.6).
        const float s = maxDelta / std::sqrt(sqr);
        return {current.x + d.x * s, current.y + d.y * s};
    }
    static constexpr Vector2 Scale(const Vector2 &a, const Vector2 &b) { return {a.x * b.x, a.y * b.y}; }
    /// Unsigned angle in degrees, 0..180; 0 if either is zero.
    static float Angle(const Vector2 &from, const Vector2 &to) {
        return std::fabs(SignedAngle(from, to));
    }
    /// Counter-clockwise positive, -180..180.
    static float SignedAngle(const Vector2 &from, const Vector2 &to) {
        if (from.sqrMagnitude() == 0.0f || to.sqrMagnitude() == 0.0f) return 0.0f;
        // Cross and dot both scale with the product of the two lengths, so neither input needs
        // normalising. From (1, 0) to (0, 1) this is atan2(1, 0), or +90; swapping the arguments
        // gives -90.
        return std::atan2(from.x * to.y - from.y * to.x, Dot(from, to)) * Mathf::Rad2Deg;
    }
    static Vector2 ClampMagnitude(const Vector2 &v, float maxLength) {
        const float sqr = v.sqrMagnitude();
        // A zero vector always returns here, so the division below never sees a zero length.
        if (sqr <= maxLength * maxLength) return v;
        const float s = maxLength / std::sqrt(sqr);
        return {v.x * s, v.y * s};
    }
    static constexpr Vector2 Min(const Vector2 &a, const Vector2 &b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2 &a, const Vector2 &b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    /// Mirrors `direction` off a surface with unit `normal`.
    static constexpr Vector2 Reflect(const Vector2 &direction, const Vector2 &normal) {
        // Direction (1, -1) on normal (0, 1) has dot -1, so f is 2 and the result is (1, 1). A
        // normal that is not unit length would scale the correction by its squared length.
        const float f = -2.0f * Dot(normal, direction);
        return {direction.x + f * normal.x, direction.y + f * normal.y};
    }
    /// Rotated 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(const Vector2 &v) { return {-v.y, v.x}; }
};

// Inline lets many source files include these definitions and share one object.
inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

constexpr Vector2 operator+(const Vector2 &a, const Vector2 &b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(const Vector2 &a, const Vector2 &b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(const Vector2 &v) { return {-v.x, -v.y}; }
constexpr Vector2 operator*(const Vector2 &v, float s) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator*(float s, const Vector2 &v) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator/(const Vector2 &v, float s) { return {v.x / s, v.y / s}; }
/// Equal when closer than about 1e-5, so values that went through different arithmetic still match.
constexpr bool operator==(const Vector2 &a, const Vector2 &b) { return (a - b).sqrMagnitude() < 1e-10f; }
// Shares the tolerance of ==, which is not transitive: a can equal b and b equal c while a differs
// from c.
constexpr bool operator!=(const Vector2 &a, const Vector2 &b) { return !(a == b); }

inline std::ostream &operator<<(std::ostream &os, const Vector2 &v) {
    return os << '(' << v.x << ", " << v.y << ')';
}

}  // namespace arena
