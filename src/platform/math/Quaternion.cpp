#include "platform/math/Quaternion.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace arena {

namespace {

// Rotation from an orthonormal basis given as the images of +x, +y and +z (the matrix columns).
Quaternion FromBasis(const Vector3 &r, const Vector3 &u, const Vector3 &f) {
    // Pick the largest diagonal term to divide by, so the square root never sees a tiny value.
    const float trace = r.x + u.y + f.z;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;  // 4w
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;  // 4x
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;  // 4y
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;  // 4z
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.normalized();
}

// Any unit vector perpendicular to v (v unit length).
Vector3 AnyPerpendicular(const Vector3 &v) {
    const Vector3 other = std::fabs(v.x) < 0.9f ? Vector3::right : Vector3::up;
    return Vector3::Cross(v, other).normalized();
}

float WrapDegrees(double radians) {
    double deg = std::fmod(radians * (180.0 / 3.14159265358979323846), 360.0);
    if (deg < 0.0) deg += 360.0;
    float out = static_cast<float>(deg);
    // A tiny negative angle lands on 360 after rounding to float; that is the same angle as 0.
    if (out >= 360.0f) out = 0.0f;
    return out;
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, const Vector3 &axis) {
    const Vector3 a = axis.normalized();
    if (a.sqrMagnitude() == 0.0f) return identity;
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, Vector3::up) * AngleAxis(x, Vector3::right) * AngleAxis(z, Vector3::forward);
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = normalized();
    // Double precision: near the poles the angles come from small differences of matrix terms.
    const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    // The matrix of Ry * Rx * Rz has row 1 = (cx sz, cx cz, -sx), column 2 = (sy cx, -sx, cy cx).
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double cosX = std::sqrt(m10 * m10 + m11 * m11);
    const double pitch = std::atan2(-m12, cosX);
    double yaw = 0.0;
    double roll = 0.0;
    if (cosX > 1e-6) {
        const double m02 = 2.0 * (qx * qz + qw * qy);
        const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; put it all in yaw.
        const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        const double m20 = 2.0 * (qx * qz - qw * qy);
        yaw = std::atan2(-m20, m00);
    }
    return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
}

void Quaternion::ToAngleAxis(float &degrees, Vector3 &axis) const {
    const Quaternion q = normalized();
    const float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    degrees = 2.0f * std::atan2(s, q.w) * Mathf::Rad2Deg;
    axis = s > 1e-7f ? Vector3(q.x / s, q.y / s, q.z / s) : Vector3::right;
}

Quaternion Quaternion::LookRotation(const Vector3 &forward, const Vector3 &up) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity;
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // No usable up (zero or parallel to forward): take the shortest turn from +z instead.
        return FromToRotation(Vector3::forward, f);
    }
    r.Normalize();
    const Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3 &from, const Vector3 &to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity;
    const float d = Vector3::Dot(a, b);
    if (d < -1.0f + 1e-6f) {
        const Vector3 axis = AnyPerpendicular(a);
        return {axis.x, axis.y, axis.z, 0.0f};  // 180 degrees
    }
    const Vector3 c = Vector3::Cross(a, b);
    return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion &a, const Quaternion &b, float t) {
    Quaternion to = b;
    float cosTheta = Dot(a, b);
    if (cosTheta < 0.0f) {
        to = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    float wa = 1.0f - t;
    float wb = t;
    if (cosTheta < 0.9995f) {
        const float theta = std::acos(std::min(cosTheta, 1.0f));
        const float sinTheta = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    // Nearly equal rotations fall back to a linear blend, where the sines would divide ~0 by ~0.
    return Quaternion(a.x * wa + to.x * wb, a.y * wa + to.y * wb, a.z * wa + to.z * wb, a.w * wa + to.w * wb)
        .normalized();
}

Quaternion Quaternion::Slerp(const Quaternion &a, const Quaternion &b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion &a, const Quaternion &b, float t) {
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float wa = 1.0f - t;
    const float wb = t * sign;
    return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb)
        .normalized();
}

Quaternion Quaternion::Lerp(const Quaternion &a, const Quaternion &b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(const Quaternion &from, const Quaternion &to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

float Quaternion::Angle(const Quaternion &a, const Quaternion &b) {
    const Quaternion d = Inverse(a.normalized()) * b.normalized();
    const float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // atan2 keeps small angles exact, where acos of a dot near 1 would round them to zero.
    return 2.0f * std::atan2(s, std::fabs(d.w)) * Mathf::Rad2Deg;
}

}  // namespace arena
