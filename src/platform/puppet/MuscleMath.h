#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace arena {

/// The arithmetic of the puppet's drive, kept apart from the scene so each rule can be checked alone.
/// Everything is world space, SI units, angles in radians.
class MuscleMath {
public:
    /// The pin: the acceleration (m/s², per unit mass) that pulls a body at `error` (target minus position, m)
    /// moving at `relativeVelocity` (its velocity minus the target's, m/s) toward the target over one step `h`,
    /// solved implicitly so no stiffness can make it overshoot its own step:
    ///   a = [kp·(e − h·v) − kd·v] / (1 + kd·h + kp·h²),  kp = (ω√w)², kd = 2ζ·ω√w.
    /// `weight` w (0..1) softens the spring and keeps the damping ratio ζ, so a weak pin is slow, not bouncy.
    static Vector3 PinAcceleration(const Vector3 &error, const Vector3 &relativeVelocity, float weight, float omega,
                                   float zeta, float h);

    /// The rotation vector (axis × angle, rad) that turns `from` onto `to` the short way round.
    static Vector3 RotationError(const Quaternion &from, const Quaternion &to);

    /// Inverse principal inertia (1 / kg·m²) of a solid shape of `mass`: box of full `size`,
    /// capsule of `radius` and end-to-end `height` along local `axis` (0 x, 1 y, 2 z), ball of `radius`.
    static Vector3 InverseInertiaBox(float mass, const Vector3 &size);
    static Vector3 InverseInertiaCapsule(float mass, float radius, float height, int axis);
    static Vector3 InverseInertiaSphere(float mass, float radius);

    /// Angular velocity change (rad/s, world) of a body turned by `rotation` with principal
    /// inverse inertia `inverseInertia` (body axes) under the angular impulse `angularImpulse` (N·m·s, world).
    static Vector3 SpinChange(const Quaternion &rotation, const Vector3 &inverseInertia, const Vector3 &angularImpulse);
};

}  // namespace arena
