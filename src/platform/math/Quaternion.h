#pragma once

#include "platform/math/Vector3.h"

#include <cmath>
#include <ostream>

namespace arena {

/// A rotation. Angles at this API are degrees; Euler angles apply z, then x, then y
/// (roll about forward, pitch about right, yaw about up).
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;  // default constructed = identity

    static const Quaternion identity;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    /// Rotation by z degrees about forward, then x about right, then y about up.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3 &degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    /// The Euler angles (each in [0, 360)) that Euler() turns back into this rotation.
    Vector3 eulerAngles() const;

    /// `degrees` about `axis` (normalised here; a zero axis gives identity).
    static Quaternion AngleAxis(float degrees, const Vector3 &axis);
    /// Angle in [0, 360] degrees and unit axis; identity gives 0 about +x.
    void ToAngleAxis(float &degrees, Vector3 &axis) const;
    /// The rotation whose +z is `forward` and whose +y is as near `up` as possible.
    /// A zero forward gives identity; a forward parallel to up still gives a valid rotation.
    static Quaternion LookRotation(const Vector3 &forward, const Vector3 &up = Vector3::up);
    /// The shortest rotation turning direction `from` onto direction `to`.
    static Quaternion FromToRotation(const Vector3 &from, const Vector3 &to);

    static constexpr float Dot(const Quaternion &a, const Quaternion &b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static constexpr Quaternion Inverse(const Quaternion &q) {
        const float n = Dot(q, q);
        return n > 0.0f ? Quaternion(-q.x / n, -q.y / n, -q.z / n, q.w / n) : Quaternion();
    }
    /// Spherical interpolation along the shorter arc; t clamped to 0..1.
    static Quaternion Slerp(const Quaternion &a, const Quaternion &b, float t);
    static Quaternion SlerpUnclamped(const Quaternion &a, const Quaternion &b, float t);
    /// Normalised linear interpolation along the shorter arc; t clamped. Cheaper than Slerp, uneven speed.
    static Quaternion Lerp(const Quaternion &a, const Quaternion &b, float t);
    static Quaternion LerpUnclamped(const Quaternion &a, const Quaternion &b, float t);
    /// Turns from `from` toward `to` by at most maxDegrees, never past `to`.
    static Quaternion RotateTowards(const Quaternion &from, const Quaternion &to, float maxDegrees);
    /// The angle in degrees (0..180) of the rotation taking a to b.
    static float Angle(const Quaternion &a, const Quaternion &b);

    Quaternion normalized() const {
        const float n = std::sqrt(Dot(*this, *this));
        return n > 1e-12f ? Quaternion(x / n, y / n, z / n, w / n) : Quaternion();
    }
    void Normalize() { *this = normalized(); }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

/// a * b applies b first, then a.
constexpr Quaternion operator*(const Quaternion &a, const Quaternion &b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

/// Rotates v (q v q^-1, for a unit q).
constexpr Vector3 operator*(const Quaternion &q, const Vector3 &v) {
    const Vector3 u(q.x, q.y, q.z);
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}

/// Same rotation: q and -q are equal.
inline bool operator==(const Quaternion &a, const Quaternion &b) {
    return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f;
}
inline bool operator!=(const Quaternion &a, const Quaternion &b) { return !(a == b); }

inline std::ostream &operator<<(std::ostream &os, const Quaternion &q) {
    return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace arena
