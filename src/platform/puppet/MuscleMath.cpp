/*
 * Works out the numbers Puppet steers its bodies with, from its arguments alone and with no state
 * kept. Drive uses the pin acceleration and the rotation error, Rebuild the inverse inertias, and
 * ApplyImpulse the spin change that follows from them.
 */
#include "platform/puppet/MuscleMath.h"

#include <algorithm>
#include <cmath>

namespace arena {

Vector3 MuscleMath::PinAcceleration(const Vector3 &error, const Vector3 &relativeVelocity, float weight, float omega,
                                    float zeta, float h) {
    if (weight <= 0.0f) return Vector3::zero;
    // A weaker pin is a slower spring, not a bouncier one: the damping keeps its ratio at any weight.
    const float w = omega * std::sqrt(std::min(weight, 1.0f));
    // At omega 20 and zeta 1, a weight of 0.25 gives w = 10, kp = 100, kd = 20. With h = 0.02 and
    // a resting body 0.1 m off, that is 10 / 1.44, about 6.9 m/s².
    const float kp = w * w, kd = 2.0f * zeta * w;
    return (kp * (error - relativeVelocity * h) - kd * relativeVelocity) / (1.0f + kd * h + kp * h * h);
}

Vector3 MuscleMath::RotationError(const Quaternion &from, const Quaternion &to) {
    Quaternion q = to * Quaternion::Inverse(from);
    if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};  // the short way round
    const float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    // Near zero the sine equals its angle, so doubling the vector part is exact enough and avoids
    // dividing by s.
    if (s < 1e-7f) return {2.0f * q.x, 2.0f * q.y, 2.0f * q.z};
    const float angle = 2.0f * std::atan2(s, q.w);
    return Vector3(q.x, q.y, q.z) * (angle / s);
}

Vector3 MuscleMath::InverseInertiaBox(float mass, const Vector3 &size) {
    const float xx = size.x * size.x, yy = size.y * size.y, zz = size.z * size.z;
    const float m = std::max(mass, 1e-4f) / 12.0f;
    return {1.0f / std::max(m * (yy + zz), 1e-9f), 1.0f / std::max(m * (xx + zz), 1e-9f),
            1.0f / std::max(m * (xx + yy), 1e-9f)};
}

Vector3 MuscleMath::InverseInertiaCapsule(float mass, float radius, float height, int axis) {
    // A cylinder of the same length is close enough for capping a spin.
    const float m = std::max(mass, 1e-4f);
    const float length = std::max(height, 2.0f * radius);
    const float along = std::max(0.5f * m * radius * radius, 1e-9f);
    const float across = std::max(m * (3.0f * radius * radius + length * length) / 12.0f, 1e-9f);
    Vector3 inv(1.0f / across, 1.0f / across, 1.0f / across);
    inv[std::clamp(axis, 0, 2)] = 1.0f / along;
    return inv;
}

Vector3 MuscleMath::InverseInertiaSphere(float mass, float radius) {
    const float i = std::max(0.4f * std::max(mass, 1e-4f) * radius * radius, 1e-9f);
    return {1.0f / i, 1.0f / i, 1.0f / i};
}

Vector3 MuscleMath::SpinChange(const Quaternion &rotation, const Vector3 &inverseInertia, const Vector3 &angularImpulse) {
    // The inertia is three plain numbers only in body axes, hence the turn in and back out.
    const Vector3 local = Quaternion::Inverse(rotation) * angularImpulse;
    return rotation * Vector3::Scale(inverseInertia, local);
}

}  // namespace arena
