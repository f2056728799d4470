#pragma once

#include "platform/data/EnumEntry.h"
#include "platform/physics/Joint.h"

#include <array>
#include <span>

namespace arena {

/// How a joint lets one axis move.
enum class JointMotion { Locked, Limited, Free };

inline std::span<const EnumEntry> EnumEntries(JointMotion *) {
    static const EnumEntry e[] = {{"Locked", 0}, {"Limited", 1}, {"Free", 2}};
    return e;
}

/// A joint whose six axes (three moves, three turns in the joint frame) are each locked, limited or
/// free, with an angular spring drive towards a target rotation (what an active ragdoll's muscles use).
/// Joint frame: x = axis, y = secondaryAxis (made perpendicular), z = x × y. Angles turn the way
/// Quaternion::AngleAxis does about each joint axis.
/// The drive is an implicit spring (solved with the step, not ahead of it), so any stiffness stays stable
/// at 0.02 s; a huge spring simply holds the target like a locked joint would.
class ConfigurableJoint : public Joint {
public:
    Vector3 anchor;                            // local to the own object
    Vector3 axis = Vector3::right;             // local
    Vector3 secondaryAxis = Vector3::up;       // local; not parallel to axis
    bool autoConfigureConnectedAnchor = true;  // the connected anchor is where the anchor is when the joint is made
    Vector3 connectedAnchor;                   // local to the connected body's object (world without one)
    JointMotion xMotion = JointMotion::Free;
    JointMotion yMotion = JointMotion::Free;
    JointMotion zMotion = JointMotion::Free;
    JointMotion angularXMotion = JointMotion::Free;
    JointMotion angularYMotion = JointMotion::Free;
    JointMotion angularZMotion = JointMotion::Free;
    float linearLimit = 0.0f;          // m, each limited axis moves within ±linearLimit
    float linearLimitSpring = 0.0f;    // N/m; 0 = a hard limit, else the limit gives like a spring
    float linearLimitDamper = 0.0f;    // N·s/m
    float lowAngularXLimit = 0.0f;     // degrees, -180..highAngularXLimit
    float highAngularXLimit = 0.0f;    // degrees, ..180
    float angularYLimit = 0.0f;        // degrees, ± (at most 90: the middle axis of the decomposition)
    float angularZLimit = 0.0f;        // degrees, ±
    Quaternion targetRotation;         // joint space: the own frame relative to the connected frame
    float angularDriveSpring = 0.0f;   // N·m per radian towards targetRotation; 0 = no drive
    float angularDriveDamper = 0.0f;   // N·m·s per radian
    float angularDriveMaxForce = Mathf::Infinity;  // N·m, the most the drive applies per axis

    static void Describe(TypeInfo<ConfigurableJoint> &t);

protected:
    Vector3 LocalAnchor() const override { return anchor; }
    Quaternion LocalAxes() const override;
    bool AutomaticConnectedAnchor() const override { return autoConfigureConnectedAnchor; }
    Vector3 ConnectedAnchor() const override { return connectedAnchor; }
    btTypedConstraint *CreateConstraint(btRigidBody &connected, btRigidBody &own, const btTransform &inConnected,
                                        const btTransform &inOwn) override;
    void ApplySettings(btTypedConstraint &c) override;
    void ResetAppliedSettings() override { m_applied = false; }

private:
    struct Limits {
        std::array<JointMotion, 6> motion{};
        float linearLimit, linearSpring, linearDamper, lowX, highX, y, z, driveSpring, driveDamper, driveMax;
        bool operator==(const Limits &) const = default;
    };
    Limits CurrentLimits() const;
    void ApplyDrive(btTypedConstraint &c, const Limits &limits);

    bool m_applied = false;
    Limits m_appliedLimits{};
    Quaternion m_appliedTarget;
    Vector3 m_targetAngles;  // targetRotation as Bullet's per-axis angles
};

}  // namespace arena
