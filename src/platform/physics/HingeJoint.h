#pragma once

#include "platform/physics/Joint.h"

namespace arena {

/// Lets its body turn about one axis through the anchor, optionally within limits and driven by a motor.
class HingeJoint : public Joint {
public:
    Vector3 anchor;                    // local to the own object
    Vector3 axis = Vector3::right;     // local; must not be zero
    bool useLimits = false;
    float minLimit = 0.0f;             // degrees from the rest pose
    float maxLimit = 0.0f;             // degrees; >= minLimit
    bool useMotor = false;
    float motorTargetVelocity = 0.0f;  // degrees per second
    float motorForce = 0.0f;           // N·m, the most the motor applies

    /// Degrees from the rest pose about the axis (0 while the joint is not simulated).
    float angle() const;

    static void Describe(TypeInfo<HingeJoint> &t);

protected:
    Vector3 LocalAnchor() const override { return anchor; }
    Quaternion LocalAxes() const override;
    btTypedConstraint *CreateConstraint(btRigidBody &connected, btRigidBody &own, const btTransform &inConnected,
                                        const btTransform &inOwn) override;
    void ApplySettings(btTypedConstraint &c) override;
    void ResetAppliedSettings() override { m_applied = false; }

private:
    bool m_applied = false;
    bool m_appliedUseLimits = false;
    float m_appliedMin = 0.0f;
    float m_appliedMax = 0.0f;
    bool m_appliedUseMotor = false;
    float m_appliedVelocity = 0.0f;
    float m_appliedForce = 0.0f;
};

}  // namespace arena
