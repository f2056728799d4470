#include "platform/physics/HingeJoint.h"

#include "platform/data/TypeInfo.h"

#include <btBulletDynamicsCommon.h>

namespace arena {

void HingeJoint::Describe(TypeInfo<HingeJoint> &t) {
    t.Base<Joint>()
        .Field("anchor", &HingeJoint::anchor)
        .Field("axis", &HingeJoint::axis)
        .Field("useLimits", &HingeJoint::useLimits)
        .Field("minLimit", &HingeJoint::minLimit)
        .Field("maxLimit", &HingeJoint::maxLimit)
        .Field("useMotor", &HingeJoint::useMotor)
        .Field("motorTargetVelocity", &HingeJoint::motorTargetVelocity)
        .Field("motorForce", &HingeJoint::motorForce)
        .Check([](const HingeJoint &h, ValidateContext &ctx) {
            if (h.axis.sqrMagnitude() < 1e-12f) ctx.Fault("axis", "must not be zero");
            // An inverted range is accepted while limits are off, because it is not used then.
            if (h.useLimits && !(h.minLimit <= h.maxLimit)) ctx.Fault("maxLimit", "must not be below minLimit");
            if (!(h.motorForce >= 0.0f)) ctx.Fault("motorForce", "must be 0 or more");
        });
}

Quaternion HingeJoint::LocalAxes() const {
    // Bullet turns a hinge about its frame's z.
    return Quaternion::FromToRotation(Vector3::forward, axis.sqrMagnitude() > 1e-12f ? axis : Vector3::right);
}

// Asks Bullet for the current angle on each call; without a constraint the result is 0.
float HingeJoint::angle() const {
    auto *hinge = static_cast<btHingeConstraint *>(constraint());
    return hinge ? hinge->getHingeAngle() * Mathf::Rad2Deg : 0.0f;
}

btTypedConstraint *HingeJoint::CreateConstraint(btRigidBody &connected, btRigidBody &own, const btTransform &inConnected,
                                                const btTransform &inOwn) {
    return new btHingeConstraint(connected, own, inConnected, inOwn, false);
}

void HingeJoint::ApplySettings(btTypedConstraint &c) {
    auto &hinge = static_cast<btHingeConstraint &>(c);
    // The old values are saved first because the blocks below overwrite them, and the wake-up test
    // at the end still needs them.
    const bool wasApplied = m_applied;
    const bool limitsBefore = m_appliedUseLimits, motorBefore = m_appliedUseMotor;
    const float minBefore = m_appliedMin, maxBefore = m_appliedMax, velBefore = m_appliedVelocity, forceBefore = m_appliedForce;
    if (!m_applied || useLimits != m_appliedUseLimits || minLimit != m_appliedMin || maxLimit != m_appliedMax) {
        // Lower above upper is Bullet's "no limit".
        if (useLimits) hinge.setLimit(minLimit * Mathf::Deg2Rad, maxLimit * Mathf::Deg2Rad);
        else hinge.setLimit(1.0f, -1.0f);
        m_appliedUseLimits = useLimits;
        m_appliedMin = minLimit;
        m_appliedMax = maxLimit;
    }
    // At the fixed 0.02 s step a motorForce of 50 N·m becomes an impulse cap of 1 N·m·s.
    if (!m_applied || useMotor != m_appliedUseMotor || motorTargetVelocity != m_appliedVelocity ||
        motorForce != m_appliedForce) {
        // Bullet caps the motor by impulse per step.
        hinge.enableAngularMotor(useMotor, motorTargetVelocity * Mathf::Deg2Rad, motorForce * 0.02f);
        m_appliedUseMotor = useMotor;
        m_appliedVelocity = motorTargetVelocity;
        m_appliedForce = motorForce;
    }
    m_applied = true;
    // A sleeping body would not react to a new limit or motor. The first application does not wake
    // the bodies, and neither do unchanged settings.
    if (wasApplied && (limitsBefore != useLimits || minBefore != minLimit || maxBefore != maxLimit ||
                       motorBefore != useMotor || velBefore != motorTargetVelocity || forceBefore != motorForce)) {
        c.getRigidBodyA().activate();
        c.getRigidBodyB().activate();
    }
}

ARENA_DESCRIBED(HingeJoint)

}  // namespace arena
