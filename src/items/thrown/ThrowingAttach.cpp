#include "items/thrown/ThrowingAttach.h"

#include "platform/anim/Animation.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"

namespace arena {

void ThrowingAttach::OnCreate() {
    rb = GetComponent<RigidBody>();
    coll = GetComponent<Collider>();
}

void ThrowingAttach::OnEnable() {
    if (!isCollided) return;
    isCollided = false;
    if (RigidBody *body = rb.Get()) body->isKinematic = false;
    if (Collider *c = coll.Get()) c->SetEnabled(true);
}

void ThrowingAttach::OnCollision(const Collision &collision) {
    if (isCollided) return;
    if (Animation *a = anim.Get()) a->Stop();
    if (RigidBody *body = rb.Get()) {
        body->SetAngularVelocity(Vector3::zero);
        body->SetVelocity(Vector3::zero);
    }
    Transform &self = transform();
    // Contacts live only during this call.
    const ContactPoint first = collision.contacts.empty() ? ContactPoint{self.position(), -self.forward()}
                                                          : collision.contacts.front();
    self.SetPosition(first.point);
    // Read before parenting, so the division below starts from the scale the object had in flight,
    // whatever SetParent does to it.
    const Vector3 scale = self.localScale();
    if (collision.transform) self.SetParent(collision.transform, true);
    if (RigidBody *body = rb.Get()) body->isKinematic = true;
    if (Collider *c = coll.Get()) c->SetEnabled(false);
    // Points into the surface it stuck in.
    self.SetRotation(Quaternion::LookRotation(-first.normal));
    if (Transform *p = pivot.Get()) {
        // Stop() above only halts and rewinds the clip, so without this the pivot would keep its
        // last in-flight pose.
        p->SetLocalPosition(posOnHit);
        p->SetLocalEulerAngles(rotOnHit);
    }
    // Only the direct parent's scale is made up for, so the object keeps its size in an unscaled chain.
    if (Transform *parent = self.parent()) {
        const Vector3 ps = parent->localScale();
        // A scale of 1 under a parent scaled 2 becomes 0.5, and 2 × 0.5 gives 1 again. A parent
        // axis of 0 leaves the value as it is instead of dividing by zero.
        auto divide = [](float a, float b) { return b == 0.0f ? a : a / b; };
        self.SetLocalScale({divide(scale.x, ps.x), divide(scale.y, ps.y), divide(scale.z, ps.z)});
    }
    isCollided = true;
}

void ThrowingAttach::Describe(TypeInfo<ThrowingAttach> &t) {
    t.Field("pivot", &ThrowingAttach::pivot)
        .Field("posOnHit", &ThrowingAttach::posOnHit)
        .Field("rotOnHit", &ThrowingAttach::rotOnHit)
        .Field("anim", &ThrowingAttach::anim)
        .Field("isCollided", &ThrowingAttach::isCollided)
        .Field("isTriggered", &ThrowingAttach::isTriggered)
        .Field("rb", &ThrowingAttach::rb)
        .Field("coll", &ThrowingAttach::coll);
}

ARENA_DESCRIBED(ThrowingAttach)

}  // namespace arena
