/*
 * Treats four floats as one value for arithmetic, blending and comparison, with w taking part just
 * as x, y and z do except where a Vector3 is made. Lengths build on one another: sqrMagnitude
 * feeds magnitude, which feeds normalized and Distance, while MoveTowards and == work from the
 * squared length. Since w is summed too, subtracting two points with w = 1 gives a direction with
 * w = 0, but adding them gives w = 2.
 */
#pragma once

#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"

#include <cmath>
#include <ostream>

namespace arena {

/// A homogeneous point (w = 1) or direction (w = 0), or any four packed floats (e.g. shader parameters).
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static const Vector4 zero, one;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    constexpr Vector4(const Vector3 &v, float w) : x(v.x), y(v.y), z(v.z), w(w) {}
    /// Drops w (no perspective divide).
    explicit constexpr operator Vector3() const { return {x, y, z}; }
    constexpr Vector3 xyz() const { return {x, y, z}; }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    /// Unit length copy; vectors too short to have a direction become zero.
    Vector4 normalized() const {
        const float m = magnitude();
        // w counts in the length, so a point (3, 4, 0, 1) is divided by about 5.1, not by 5. The
        // threshold also keeps a zero vector from dividing by zero.
        return m > 1e-5f ? Vector4(x / m, y / m, z / m, w / m) : Vector4();
    }
    void Normalize() { *this = normalized(); }

    // No range check: 0, 1 and 2 pick x, y and z, and any other index, negative ones included,
    // lands on w.
    constexpr float &operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    constexpr Vector4 &operator+=(const Vector4 &o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
    constexpr Vector4 &operator-=(const Vector4 &o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
    constexpr Vector4 &operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
    constexpr Vector4 &operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }

    static constexpr float Dot(const Vector4 &a, const Vector4 &b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4 &a, const Vector4 &b) {
        return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w).magnitude();
    }
    // A t outside 0..1 runs past the ends: from 2 to 6, t = 1.5 gives 8.
    static constexpr Vector4 LerpUnclamped(const Vector4 &a, const Vector4 &b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static constexpr Vector4 Lerp(const Vector4 &a, const Vector4 &b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector4 MoveTowards(const Vector4 &current, const Vector4 &target, float maxDelta) {
        const Vector4 d(target.x - current.x, target.y - current.y, target.z - current.z, target.w - current.w);
        const float sqr = d.sqrMagnitude();
        // Equal vectors leave here before the division by their zero distance. The sign of
        // maxDelta is tested on its own because squaring loses it: a negative step must not count
        // as arrival, and goes on to move away from target.
        if (sqr == 0.0f || (maxDelta >= 0.0f && sqr <= maxDelta * maxDelta)) return target;
        // From the origin to (3, 4, 0, 0) with maxDelta 1, sqr is 25 and s is 0.2, giving (0.6,
        // 0.8, 0, 0).
        const float s = maxDelta / std::sqrt(sqr);
        return {current.x + d.x * s, current.y + d.y * s, current.z + d.z * s, current.w + d.w * s};
    }
    static constexpr Vector4 Scale(const Vector4 &a, const Vector4 &b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr Vector4 Min(const Vector4 &a, const Vector4 &b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(const Vector4 &a, const Vector4 &b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
};

// Defined out here because Vector4 is still incomplete inside its own body; inline lets every
// including source share one definition.
inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

constexpr Vector4 operator+(const Vector4 &a, const Vector4 &b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4 &a, const Vector4 &b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(const Vector4 &v) { return {-v.x, -v.y, -v.z, -v.w}; }
constexpr Vector4 operator*(const Vector4 &v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
constexpr Vector4 operator*(float s, const Vector4 &v) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
constexpr Vector4 operator/(const Vector4 &v, float s) { return {v.x / s, v.y / s, v.z / s, v.w / s}; }
/// Equal when closer than about 1e-5, as for Vector3.
constexpr bool operator==(const Vector4 &a, const Vector4 &b) { return (a - b).sqrMagnitude() < 1e-10f; }
// Negates == so both share its tolerance; a NaN component makes a vector unequal even to itself.
constexpr bool operator!=(const Vector4 &a, const Vector4 &b) { return !(a == b); }

inline std::ostream &operator<<(std::ostream &os, const Vector4 &v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}

}  // namespace arena
