#include "items/hazards/ExplodingObject.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace arena {

void ExplodingObject::Start() {
    rbParts.clear();
    if (Transform *parts = rootParts.Get())
        for (RigidBody *body : parts->gameObject().GetComponentsInChildren<RigidBody>(true)) rbParts.emplace_back(*body);
    rb = GetComponent<RigidBody>();
}

void ExplodingObject::OnCollision(const Collision &) {
    if (explodeOnCollision) Break();
}

void ExplodingObject::Break() {
    if (isCollided) return;
    isCollided = true;
    if (SceneObject *look = rootMeshRenderers.Get()) look->SetActive(false);
    if (RigidBody *body = rb.Get()) {
        // The pieces set off with the body's motion; the held shell must not drag them along after.
        const Vector3 v = body->velocity();
        body->isKinematic = true;
        for (const Ref<RigidBody> &part : rbParts)
            if (RigidBody *piece = part.Get()) piece->SetVelocity(v);
    }
    if (Transform *parts = rootParts.Get()) parts->gameObject().SetActive(true);
}

void ExplodingObject::Update() {
    if (!isCollided || m_colliderOff) return;
    collisionTimer -= Time::deltaTime;
    if (collisionTimer > 0.0f) return;
    m_colliderOff = true;
    // Only the colliders of the shell itself: the pieces under it keep theirs.
    for (Collider *c : gameObject().GetComponents<Collider>()) c->SetEnabled(false);
}

void ExplodingObject::Describe(TypeInfo<ExplodingObject> &t) {
    t.Field("explodeOnCollision", &ExplodingObject::explodeOnCollision)
        .Field("rootMeshRenderers", &ExplodingObject::rootMeshRenderers)
        .Field("rootParts", &ExplodingObject::rootParts)
        .Field("collisionTimer", &ExplodingObject::collisionTimer)
        .Field("rbParts", &ExplodingObject::rbParts)
        .Field("isCollided", &ExplodingObject::isCollided)
        .Field("rb", &ExplodingObject::rb)
        .Method("Break", &ExplodingObject::Break)
        .Check([](const ExplodingObject &self, ValidateContext &ctx) {
            if (!self.rootParts) ctx.Fault("rootParts", "names no pieces to show when it breaks");
        });
}

ARENA_DESCRIBED(ExplodingObject)

}  // namespace arena
