#pragma once

#include "platform/physics/Joint.h"

namespace arena {

/// Holds its body rigidly where it is relative to the connected body (or the world).
class FixedJoint : public Joint {
public:
    static void Describe(TypeInfo<FixedJoint> &t);

protected:
    btTypedConstraint *CreateConstraint(btRigidBody &connected, btRigidBody &own, const btTransform &inConnected,
                                        const btTransform &inOwn) override;
};

}  // namespace arena
