#include "impact/SelfThrowRigidbody.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/physics/RigidBody.h"

namespace arena {

void SelfThrowRigidbody::Start() {
    if (RigidBody *body = gameObject().GetComponent<RigidBody>())
        body->AddForce(transform().forward() * force, ForceMode::VelocityChange);
}

void SelfThrowRigidbody::Describe(TypeInfo<SelfThrowRigidbody> &t) {
    t.Field("force", &SelfThrowRigidbody::force).Check([](const SelfThrowRigidbody &self, ValidateContext &ctx) {
        // Start skips a missing body silently, so the mistake is reported here.
        if (!self.gameObject().GetComponent<RigidBody>()) ctx.Fault("", "needs a RigidBody on its object: the body it throws");
    });
}

ARENA_DESCRIBED(SelfThrowRigidbody)

}  // namespace arena
