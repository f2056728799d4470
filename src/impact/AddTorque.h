#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector3.h"

namespace arena {

class RigidBody;

/// Spins its body for `torqueTime` seconds with a torque about the body's own axes, then switches
/// itself off.
class AddTorque : public Component {
public:
    Vector3 torque;           // N·m, body axes
    float torqueTime = 1.0f;  // s left; negative: off at once
    Ref<RigidBody> rb;        // taken at start: the one on this object

    void Start() override;
    void Update() override;

    static void Describe(TypeInfo<AddTorque> &t);
};

}  // namespace arena
