#pragma once

#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"

#include <cmath>
#include <ostream>

namespace arena {

/// A 3D point or direction in the left-handed world: +x right, +y up, +z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static const Vector3 zero, one, up, down, left, right, forward, back;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z = 0.0f) : x(x), y(y), z(z) {}
    /// Lifts a 2D vector onto the z = 0 plane.
    explicit constexpr Vector3(const Vector2 &v) : x(v.x), y(v.y), z(0.0f) {}
    /// Drops z.
    explicit constexpr operator Vector2() const { return {x, y}; }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    /// Unit length copy; vectors too short to have a direction become zero.
    Vector3 normalized() const {
        const float m = magnitude();
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Vector3();
    }
    void Normalize() { *this = normalized(); }

    constexpr float &operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr Vector3 &operator+=(const Vector3 &o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3 &operator-=(const Vector3 &o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vector3 &operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vector3 &operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    static constexpr float Dot(const Vector3 &a, const Vector3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(const Vector3 &a, const Vector3 &b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3 &a, const Vector3 &b) {
        return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).magnitude();
    }
    static constexpr Vector3 LerpUnclamped(const Vector3 &a, const Vector3 &b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    /// t is clamped to 0..1.
    static constexpr Vector3 Lerp(const Vector3 &a, const Vector3 &b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    /// Steps toward target by at most maxDelta without passing it; a negative maxDelta moves away.
    static Vector3 MoveTowards(const Vector3 &current, const Vector3 &target, float maxDelta) {
        const Vector3 d(target.x - current.x, target.y - current.y, target.z - current.z);
        const float sqr = d.sqrMagnitude();
        if (sqr == 0.0f || (maxDelta >= 0.0f && sqr <= maxDelta * maxDelta)) return target;
        const float s = maxDelta / std::sqrt(sqr);
        return {current.x + d.x * s, current.y + d.y * s, current.z + d.z * s};
    }
    /// Component-wise product.
    static constexpr Vector3 Scale(const Vector3 &a, const Vector3 &b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    /// Unsigned angle in degrees, 0..180; 0 if either is zero.
    static float Angle(const Vector3 &from, const Vector3 &to) {
        if (from.sqrMagnitude() < 1e-30f || to.sqrMagnitude() < 1e-30f) return 0.0f;
        // atan2 of |cross| and dot stays accurate for tiny and near-opposite angles, unlike acos.
        return std::atan2(Cross(from, to).magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
    }
    /// Angle in degrees, negative when the turn from `from` to `to` is clockwise seen along `axis`.
    static float SignedAngle(const Vector3 &from, const Vector3 &to, const Vector3 &axis) {
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    /// The part of v along onNormal (which need not be unit length); zero for a zero normal.
    static Vector3 Project(const Vector3 &v, const Vector3 &onNormal) {
        const float sqr = onNormal.sqrMagnitude();
        if (sqr < 1e-30f) return {};
        const float s = Dot(v, onNormal) / sqr;
        return {onNormal.x * s, onNormal.y * s, onNormal.z * s};
    }
    /// v with its component along planeNormal removed.
    static Vector3 ProjectOnPlane(const Vector3 &v, const Vector3 &planeNormal) {
        const Vector3 p = Project(v, planeNormal);
        return {v.x - p.x, v.y - p.y, v.z - p.z};
    }
    static Vector3 ClampMagnitude(const Vector3 &v, float maxLength) {
        const float sqr = v.sqrMagnitude();
        if (sqr <= maxLength * maxLength) return v;
        const float s = maxLength / std::sqrt(sqr);
        return {v.x * s, v.y * s, v.z * s};
    }
    static constexpr Vector3 Min(const Vector3 &a, const Vector3 &b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(const Vector3 &a, const Vector3 &b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    /// Mirrors `direction` off a surface with unit `normal`.
    static constexpr Vector3 Reflect(const Vector3 &direction, const Vector3 &normal) {
        const float f = -2.0f * Dot(normal, direction);
        return {direction.x + f * normal.x, direction.y + f * normal.y, direction.z + f * normal.z};
    }
    /// Critically damped follow per component (see Mathf::SmoothDamp); the speed limit applies to the
    /// whole vector so diagonal moves are not faster.
    static Vector3 SmoothDamp(const Vector3 &current, Vector3 target, Vector3 &velocity, float smoothTime,
                              float maxSpeed, float deltaTime) {
        if (deltaTime <= 0.0f) return current;
        smoothTime = Mathf::Max(0.0001f, smoothTime);
        const float omega = 2.0f / smoothTime;
        const float x = omega * deltaTime;
        const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        const Vector3 originalTarget = target;
        const Vector3 change = ClampMagnitude(
            Vector3(current.x - target.x, current.y - target.y, current.z - target.z), maxSpeed * smoothTime);
        target = Vector3(current.x - change.x, current.y - change.y, current.z - change.z);
        const Vector3 temp((velocity.x + omega * change.x) * deltaTime, (velocity.y + omega * change.y) * deltaTime,
                           (velocity.z + omega * change.z) * deltaTime);
        velocity = Vector3((velocity.x - omega * temp.x) * decay, (velocity.y - omega * temp.y) * decay,
                           (velocity.z - omega * temp.z) * decay);
        Vector3 output(target.x + (change.x + temp.x) * decay, target.y + (change.y + temp.y) * decay,
                       target.z + (change.z + temp.z) * decay);
        // Reached or passed the target (see Mathf::SmoothDamp): land on it instead of sailing past.
        const Vector3 toTarget(originalTarget.x - current.x, originalTarget.y - current.y,
                               originalTarget.z - current.z);
        const Vector3 beyond(output.x - originalTarget.x, output.y - originalTarget.y, output.z - originalTarget.z);
        if (Dot(toTarget, beyond) >= 0.0f) {
            output = originalTarget;
            velocity = Vector3();
        }
        return output;
    }
};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};

constexpr Vector3 operator+(const Vector3 &a, const Vector3 &b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(const Vector3 &a, const Vector3 &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(const Vector3 &v) { return {-v.x, -v.y, -v.z}; }
constexpr Vector3 operator*(const Vector3 &v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator*(float s, const Vector3 &v) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator/(const Vector3 &v, float s) { return {v.x / s, v.y / s, v.z / s}; }
/// Equal when closer than about 1e-5, so values that went through different arithmetic still match.
constexpr bool operator==(const Vector3 &a, const Vector3 &b) { return (a - b).sqrMagnitude() < 1e-10f; }
constexpr bool operator!=(const Vector3 &a, const Vector3 &b) { return !(a == b); }

inline std::ostream &operator<<(std::ostream &os, const Vector3 &v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace arena
