#include "impact/ActivateRigidbodies.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "platform/physics/RigidBody.h"

namespace arena {

void ActivateRigidbodies::ActivatePhysics() { SetKinematic(false); }

void ActivateRigidbodies::DeactivatePhysics() { SetKinematic(true); }

void ActivateRigidbodies::SetKinematic(bool kinematic) {
    // The bodies are looked up anew on each call, so pieces added or removed since the last one
    // are accounted for.
    for (RigidBody *body : gameObject().GetComponentsInChildren<RigidBody>()) body->isKinematic = kinematic;
}

void ActivateRigidbodies::Describe(TypeInfo<ActivateRigidbodies> &t) {
    // Messages too: animation events reach their object by name.
    t.Method("ActivatePhysics", &ActivateRigidbodies::ActivatePhysics)
        .Method("DeactivatePhysics", &ActivateRigidbodies::DeactivatePhysics)
        .Message("ActivatePhysics", &ActivateRigidbodies::ActivatePhysics)
        .Message("DeactivatePhysics", &ActivateRigidbodies::DeactivatePhysics);
}

ARENA_DESCRIBED(ActivateRigidbodies)

}  // namespace arena
