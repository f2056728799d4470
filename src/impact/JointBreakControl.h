#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

class FixedJoint;

/// Keeps a freshly made fixed joint from breaking during its first `normalizeTimer` seconds (a copy
/// that appears overlapping something jolts hard), then gives it back its break limits.
class JointBreakControl : public Component {
public:
    float normalizeTimer = 0.2f;   // s the joint is unbreakable
    bool normalized = false;       // the limits are back
    Ref<FixedJoint> fixedJoint;    // empty: the one on this object
    float normalBreakForce = 0.0f;   // N: remembered at start
    float normalBreakTorque = 0.0f;  // N·m: remembered at start

    void OnCreate() override;
    void Start() override;
    void Update() override;

    static void Describe(TypeInfo<JointBreakControl> &t);

private:
    /// Remembers the joint's limits and lifts them (giving back those of a joint held before).
    void Hold();
    /// Gives the held joint its limits back.
    void Release();

    Ref<FixedJoint> m_held;  // the joint whose limits are lifted
};

}  // namespace arena
