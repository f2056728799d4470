#include "platform/physics/FixedJoint.h"

#include "platform/data/TypeInfo.h"

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>

namespace arena {

void FixedJoint::Describe(TypeInfo<FixedJoint> &t) { t.Base<Joint>(); }

btTypedConstraint *FixedJoint::CreateConstraint(btRigidBody &connected, btRigidBody &own, const btTransform &inConnected,
                                                const btTransform &inOwn) {
    return new btFixedConstraint(connected, own, inConnected, inOwn);
}

ARENA_DESCRIBED(FixedJoint)

}  // namespace arena
