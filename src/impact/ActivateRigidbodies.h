#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

/// Switches the physics of a whole assembly on or off from scene events and animation events: every
/// rigid body of its object and its (active) children.
class ActivateRigidbodies : public Component {
public:
    /// Every body non-kinematic: the physics moves them.
    void ActivatePhysics();
    /// Every body kinematic: they follow their transforms.
    void DeactivatePhysics();

    static void Describe(TypeInfo<ActivateRigidbodies> &t);

private:
    void SetKinematic(bool kinematic);
};

}  // namespace arena
