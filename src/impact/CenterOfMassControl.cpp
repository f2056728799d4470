#include "impact/CenterOfMassControl.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeInfo.h"
#include "platform/physics/RigidBody.h"

namespace arena {

// A copy flies its first physics steps before its first Start, so the centre is set at creation too; Start
// sets it again from the fields as they are then (code that adds the component fills them in afterwards).
void CenterOfMassControl::OnCreate() { Shift(); }

void CenterOfMassControl::Start() { Shift(); }

void CenterOfMassControl::Shift() {
    if (timeout) return;
    if (!rb) rb = gameObject().GetComponent<RigidBody>();
    if (RigidBody *body = rb.Get()) body->SetCenterOfMass(centerOfMass);
}

void CenterOfMassControl::Update() {
    if (timeout) return;
    waitTimer -= Time::deltaTime;
    if (waitTimer > 0.0f) return;
    timeout = true;
    if (RigidBody *body = rb.Get()) body->SetCenterOfMass(Vector3::zero);
}

void CenterOfMassControl::Describe(TypeInfo<CenterOfMassControl> &t) {
    t.Field("waitTimer", &CenterOfMassControl::waitTimer)
        .Field("centerOfMass", &CenterOfMassControl::centerOfMass)
        .Field("rb", &CenterOfMassControl::rb)
        .Field("timeout", &CenterOfMassControl::timeout);
}

ARENA_DESCRIBED(CenterOfMassControl)

}  // namespace arena
