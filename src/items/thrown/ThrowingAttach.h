#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector3.h"

namespace arena {

class Animation;
class Collider;
class RigidBody;
class Transform;

/// Makes a thrown object stick into the first thing it hits and ride along with it from then on
/// (a limb of the dummy carries it through the ragdoll). On the object with the body and collider.
class ThrowingAttach : public Component {
public:
    Ref<Transform> pivot;     // the child holding the visible model; put at the sticking pose
    Vector3 posOnHit;         // local position of `pivot` once stuck
    Vector3 rotOnHit;         // local Euler angles of `pivot` once stuck, degrees
    Ref<Animation> anim;      // the in-flight animation, stopped on impact
    bool isCollided = false;  // stuck; later collisions are ignored
    bool isTriggered = false;
    Ref<RigidBody> rb;        // own, taken at creation
    Ref<Collider> coll;       // own, taken at creation

    void OnCreate() override;
    /// A pooled copy fired again (a nail, a charge) lets go of what it stuck in and flies again.
    void OnEnable() override;
    void OnCollision(const Collision &collision) override;

    static void Describe(TypeInfo<ThrowingAttach> &t);
};

}  // namespace arena
