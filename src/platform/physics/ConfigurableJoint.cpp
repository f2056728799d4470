#include "platform/physics/ConfigurableJoint.h"

#include "platform/data/TypeInfo.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/SixDofJointConstraint.h"

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>

namespace arena {

namespace {

// Bullet's decomposition turns about x, then y, then z; the middle angle only covers ±90°.
constexpr float kMaxMiddleAngle = 89.5f;
constexpr float kDefaultStopErp = 0.2f;  // what Bullet's joints use when nothing is set

// The range lo..hi counts only for Limited; Locked pins the axis at zero whatever the range says.
// Angular axes expect radians here.
void SetMotion(btGeneric6DofSpring2Constraint &c, int axis, JointMotion motion, float lo, float hi) {
    switch (motion) {
        case JointMotion::Locked: c.setLimit(axis, 0.0f, 0.0f); break;
        case JointMotion::Limited: c.setLimit(axis, lo, hi); break;
        case JointMotion::Free: c.setLimit(axis, 1.0f, -1.0f); break;  // lower above upper: free
    }
}

}  // namespace

void ConfigurableJoint::Describe(TypeInfo<ConfigurableJoint> &t) {
    t.Base<Joint>()
        .Field("anchor", &ConfigurableJoint::anchor)
        .Field("axis", &ConfigurableJoint::axis)
        .Field("secondaryAxis", &ConfigurableJoint::secondaryAxis)
        .Field("autoConfigureConnectedAnchor", &ConfigurableJoint::autoConfigureConnectedAnchor)
        .Field("connectedAnchor", &ConfigurableJoint::connectedAnchor)
        .Field("xMotion", &ConfigurableJoint::xMotion)
        .Field("yMotion", &ConfigurableJoint::yMotion)
        .Field("zMotion", &ConfigurableJoint::zMotion)
        .Field("angularXMotion", &ConfigurableJoint::angularXMotion)
        .Field("angularYMotion", &ConfigurableJoint::angularYMotion)
        .Field("angularZMotion", &ConfigurableJoint::angularZMotion)
        .Field("linearLimit", &ConfigurableJoint::linearLimit)
        .Field("linearLimitSpring", &ConfigurableJoint::linearLimitSpring)
        .Field("linearLimitDamper", &ConfigurableJoint::linearLimitDamper)
        .Field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit)
        .Field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit)
        .Field("angularYLimit", &ConfigurableJoint::angularYLimit)
        .Field("angularZLimit", &ConfigurableJoint::angularZLimit)
        .Field("targetRotation", &ConfigurableJoint::targetRotation)
        .Field("angularDriveSpring", &ConfigurableJoint::angularDriveSpring)
        .Field("angularDriveDamper", &ConfigurableJoint::angularDriveDamper)
        .Field("angularDriveMaxForce", &ConfigurableJoint::angularDriveMaxForce)
        .Check([](const ConfigurableJoint &j, ValidateContext &ctx) {
            if (j.axis.sqrMagnitude() < 1e-12f) ctx.Fault("axis", "must not be zero");
            // The squared cross product of two unit vectors is the squared sine of their angle, so
            // this rejects axes within about 0.006 degrees of parallel.
            if (Vector3::Cross(j.axis.normalized(), j.secondaryAxis.normalized()).sqrMagnitude() < 1e-8f)
                ctx.Fault("secondaryAxis", "must not be zero or parallel to axis");
            // Written as a negated comparison so that NaN, which fails every comparison, is
            // reported too; the checks below do the same.
            if (!(j.linearLimit >= 0.0f)) ctx.Fault("linearLimit", "must be 0 or more");
            if (!(j.linearLimitSpring >= 0.0f)) ctx.Fault("linearLimitSpring", "must be 0 or more");
            if (!(j.linearLimitDamper >= 0.0f)) ctx.Fault("linearLimitDamper", "must be 0 or more");
            if (!(j.lowAngularXLimit >= -180.0f && j.lowAngularXLimit <= j.highAngularXLimit && j.highAngularXLimit <= 180.0f))
                ctx.Fault("highAngularXLimit", "the x limits must satisfy -180 <= low <= high <= 180");
            if (!(j.angularYLimit >= 0.0f && j.angularYLimit <= 180.0f)) ctx.Fault("angularYLimit", "must be 0..180");
            if (!(j.angularZLimit >= 0.0f && j.angularZLimit <= 180.0f)) ctx.Fault("angularZLimit", "must be 0..180");
            if (!(j.angularDriveSpring >= 0.0f)) ctx.Fault("angularDriveSpring", "must be 0 or more");
            if (!(j.angularDriveDamper >= 0.0f)) ctx.Fault("angularDriveDamper", "must be 0 or more");
            if (!(j.angularDriveMaxForce >= 0.0f)) ctx.Fault("angularDriveMaxForce", "must be 0 or more");
        });
}

// Removes from secondaryAxis its part along x, leaving a perpendicular y: axis (1,0,0) with
// secondaryAxis (1,1,0) gives y = (0,1,0) and z = (0,0,1). If nothing is left, y comes from
// forward × x, or from up when x lies along forward.
Quaternion ConfigurableJoint::LocalAxes() const {
    const Vector3 x = axis.sqrMagnitude() > 1e-12f ? axis.normalized() : Vector3::right;
    Vector3 y = secondaryAxis - x * Vector3::Dot(secondaryAxis, x);
    if (y.sqrMagnitude() < 1e-10f) y = Vector3::Cross(Vector3::forward, x).sqrMagnitude() > 1e-6f ? Vector3::Cross(Vector3::forward, x) : Vector3::up;
    y.Normalize();
    return Quaternion::LookRotation(Vector3::Cross(x, y), y);
}

ConfigurableJoint::Limits ConfigurableJoint::CurrentLimits() const {
    // The order must match the members of Limits, and the motions must keep Bullet's axis
    // numbering, since ApplySettings indexes them with it.
    return {{xMotion, yMotion, zMotion, angularXMotion, angularYMotion, angularZMotion},
            linearLimit, linearLimitSpring, linearLimitDamper, lowAngularXLimit, highAngularXLimit,
            angularYLimit, angularZLimit, angularDriveSpring, angularDriveDamper, angularDriveMaxForce};
}

btTypedConstraint *ConfigurableJoint::CreateConstraint(btRigidBody &connected, btRigidBody &own,
                                                       const btTransform &inConnected, const btTransform &inOwn) {
    return new SixDofJointConstraint(connected, own, inConnected, inOwn);
}

void ConfigurableJoint::ApplySettings(btTypedConstraint &c) {
    auto &d = static_cast<btGeneric6DofSpring2Constraint &>(c);
    const Limits now = CurrentLimits();
    if (!m_applied || !(now == m_appliedLimits)) {
        const float h = 0.02f;
        for (int i = 0; i < 3; ++i) {
            SetMotion(d, i, now.motion[i], -now.linearLimit, now.linearLimit);
            // A soft limit is a spring and damper at the stop: the implicit-spring error reduction and mixing.
            float erp = kDefaultStopErp, cfm = 0.0f;
            if (now.motion[i] == JointMotion::Limited && now.linearSpring > 0.0f) {
                const float k = now.linearSpring, damper = now.linearDamper;
                // For k = 1000, damper = 10 and h = 0.02, erp is 20 / 30 = 0.67 and the mixing
                // term 1 / (0.02 * 30) = 1.67 before the mass scaling. A damper without a spring
                // leaves the limit hard.
                erp = h * k / (h * k + damper);
                // Bullet's mixing term is per unit of the row's inverse mass.
                const float inverseMass = c.getRigidBodyA().getInvMass() + c.getRigidBodyB().getInvMass();
                cfm = inverseMass > 0.0f ? 1.0f / (h * (h * k + damper)) / inverseMass : 0.0f;
            }
            // Written for hard and free axes as well, so removing the spring at run time brings
            // back the default stop.
            d.setParam(BT_CONSTRAINT_STOP_ERP, erp, i);
            d.setParam(BT_CONSTRAINT_STOP_CFM, cfm, i);
        }
        // Bullet measures each angle the other way round (its angles describe the inverse turn).
        const float y = std::min(now.y, kMaxMiddleAngle) * Mathf::Deg2Rad;
        // Negating swaps the ends: limits of -20 to 70 degrees become -70 to 20. The y and z
        // ranges are symmetric, so mirroring leaves them unchanged.
        SetMotion(d, 3, now.motion[3], -now.highX * Mathf::Deg2Rad, -now.lowX * Mathf::Deg2Rad);
        SetMotion(d, 4, now.motion[4], -y, y);
        SetMotion(d, 5, now.motion[5], -now.z * Mathf::Deg2Rad, now.z * Mathf::Deg2Rad);
        // Switches off motors left from earlier settings; ApplyDrive below turns on those still
        // wanted, so a removed drive or a newly locked axis stops pulling.
        for (int i = 3; i < 6; ++i) d.enableMotor(i, false);
        m_appliedLimits = now;
        c.getRigidBodyA().activate();
        c.getRigidBodyB().activate();
    }
    if (now.driveSpring > 0.0f || now.driveDamper > 0.0f) ApplyDrive(c, now);
    // Set only after ApplyDrive, which reads the flag to know that the target angles have never
    // been computed for this constraint.
    m_applied = true;
}

void ConfigurableJoint::ApplyDrive(btTypedConstraint &c, const Limits &limits) {
    auto &d = static_cast<btGeneric6DofSpring2Constraint &>(c);
    // Each turning axis gets a motor whose target speed and give make an implicit spring-damper:
    // with λ the step's impulse, J·v' = -(k / (hk + c))·error - λ / (h(hk + c)). Solved with the
    // step, it never overshoots however stiff (a huge spring is a lock, not an explosion).
    const float h = 0.02f;
    const float k = limits.driveSpring, damper = limits.driveDamper;
    // With k = 1000 and damper = 10 the gain is 1000 / 30 = 33.3 per second, so an error of 0.1
    // rad asks for 3.33 rad/s. A zero spring gives gain 0, a pure damper.
    const float gain = k / (h * k + damper);
    const float cfm = 1.0f / (h * (h * k + damper));
    const float maxTorque = std::min(limits.driveMax, 1e9f);
    // The conversion to angles is repeated only when the target changes, and only then are the
    // bodies woken; a constant target lets them sleep. Bullet extracts its own angles with the
    // same function, so the two can be subtracted directly.
    if (!m_applied || !(targetRotation.x == m_appliedTarget.x && targetRotation.y == m_appliedTarget.y &&
                        targetRotation.z == m_appliedTarget.z && targetRotation.w == m_appliedTarget.w)) {
        btVector3 angles;
        btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(BulletMath::ToBt(targetRotation.normalized())),
                                                         angles);
        m_targetAngles = BulletMath::FromBt(angles);
        m_appliedTarget = targetRotation;
        c.getRigidBodyA().activate();
        c.getRigidBodyB().activate();
    }
    d.calculateTransforms();  // the angles as the bodies stand now, not as the last step began
    const btMatrix3x3 &invA = c.getRigidBodyA().getInvInertiaTensorWorld();
    const btMatrix3x3 &invB = c.getRigidBodyB().getInvInertiaTensorWorld();
    for (int i = 0; i < 3; ++i) {
        if (limits.motion[3 + i] == JointMotion::Locked) continue;
        // Wrapping takes the short way round: an angle of -170 degrees against a target of 170
        // differs by -340, which becomes 20.
        const float error = btNormalizeAngle(d.getAngle(i) - m_targetAngles[i]);
        // Bullet's mixing term is per unit of the row's inverse inertia: scale it to the bodies at hand.
        const btVector3 axis = d.getAxis(i);
        // Sums how easily both bodies turn about this axis. A static body adds nothing, and if
        // both add nothing the mixing term is 0 instead of a division by zero.
        const float inverseInertia = axis.dot(invA * axis) + axis.dot(invB * axis);
        d.enableMotor(3 + i, true);
        d.setTargetVelocity(3 + i, -gain * error);  // the motor drives Bullet's angle at this rate
        d.setMaxMotorForce(3 + i, maxTorque);
        d.setParam(BT_CONSTRAINT_CFM, inverseInertia > 0.0f ? cfm / inverseInertia : 0.0f, 3 + i);
    }
}

ARENA_DESCRIBED(ConfigurableJoint)

}  // namespace arena
