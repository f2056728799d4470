#include "impact/AddTorque.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeInfo.h"
#include "platform/physics/RigidBody.h"

namespace arena {

void AddTorque::Start() { rb = gameObject().GetComponent<RigidBody>(); }

void AddTorque::Update() {
    if (torqueTime >= 0.0f) {
        torqueTime -= Time::deltaTime;
        if (RigidBody *body = rb.Get()) body->AddRelativeTorque(torque, ForceMode::Force);
    }
    // Tested after the push, so a time of exactly 0 still gives one frame of torque.
    if (torqueTime <= 0.0f) SetEnabled(false);
}

void AddTorque::Describe(TypeInfo<AddTorque> &t) {
    t.Field("torque", &AddTorque::torque)
        .Field("torqueTime", &AddTorque::torqueTime)
        .Field("rb", &AddTorque::rb)
        .Check([](const AddTorque &self, ValidateContext &ctx) {
            if (!self.gameObject().GetComponent<RigidBody>()) ctx.Fault("", "needs a RigidBody on its object: the body it spins");
        });
}

ARENA_DESCRIBED(AddTorque)

}  // namespace arena
