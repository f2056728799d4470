#pragma once

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

namespace arena {

/// Bullet's 6-DoF spring constraint, skipping the per-step work of a joint that holds nothing (every axis
/// free, no motor, no spring: what keeps two bodies from colliding and nothing more). Bullet works out the
/// joint's frames and angles every step only to find it has no row to give; this one gives none at once.
/// Whatever holds something is Bullet's own, unchanged.
class SixDofJointConstraint : public btGeneric6DofSpring2Constraint {
public:
    SixDofJointConstraint(btRigidBody &a, btRigidBody &b, const btTransform &frameInA, const btTransform &frameInB)
        : btGeneric6DofSpring2Constraint(a, b, frameInA, frameInB, RO_XYZ) {}

    void getInfo1(btConstraintInfo1 *info) override;

    /// Every axis free (low above high), nothing driven.
    bool holdsNothing() const;
};

}  // namespace arena
