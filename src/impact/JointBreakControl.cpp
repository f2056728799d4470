#include "impact/JointBreakControl.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeInfo.h"
#include "platform/math/Mathf.h"
#include "platform/physics/FixedJoint.h"

namespace arena {

// A copy gets its physics steps before its first Start, so the limits are lifted at creation already; Start
// looks again, for code that adds the component first and names the joint afterwards.
void JointBreakControl::OnCreate() { Hold(); }

void JointBreakControl::Start() { Hold(); }

void JointBreakControl::Hold() {
    if (normalized) return;
    if (!fixedJoint) fixedJoint = gameObject().GetComponent<FixedJoint>();
    FixedJoint *joint = fixedJoint.Get();
    if (joint == m_held.Get()) return;
    Release();
    m_held = joint;
    if (!joint) return;
    normalBreakForce = joint->breakForce;
    normalBreakTorque = joint->breakTorque;
    joint->breakForce = Mathf::Infinity;
    joint->breakTorque = Mathf::Infinity;
}

void JointBreakControl::Release() {
    if (FixedJoint *joint = m_held.Get()) {
        joint->breakForce = normalBreakForce;
        joint->breakTorque = normalBreakTorque;
    }
    m_held = nullptr;
}

void JointBreakControl::Update() {
    if (normalized) return;
    normalizeTimer -= Time::deltaTime;
    if (normalizeTimer > 0.0f) return;
    normalized = true;
    Release();
}

void JointBreakControl::Describe(TypeInfo<JointBreakControl> &t) {
    t.Field("normalizeTimer", &JointBreakControl::normalizeTimer)
        .Field("normalized", &JointBreakControl::normalized)
        .Field("fixedJoint", &JointBreakControl::fixedJoint)
        .Field("normalBreakForce", &JointBreakControl::normalBreakForce)
        .Field("normalBreakTorque", &JointBreakControl::normalBreakTorque);
}

ARENA_DESCRIBED(JointBreakControl)

}  // namespace arena
