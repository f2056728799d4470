#include "impact/CollisionUnpin.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/physics/Collision.h"
#include "platform/puppet/MuscleHitRelay.h"

namespace arena {

void CollisionUnpin::OnCollision(const Collision &collision) {
    if (!collision.transform) return;
    // At the world origin, a point away from the muscle: the puppet pushes through the muscle's centre.
    if (MuscleHitRelay *muscle = collision.transform->gameObject().GetComponent<MuscleHitRelay>())
        muscle->Hit(unpin, forceDir, Vector3::zero);
}

void CollisionUnpin::Describe(TypeInfo<CollisionUnpin> &t) {
    t.Field("unpin", &CollisionUnpin::unpin).Field("forceDir", &CollisionUnpin::forceDir);
}

ARENA_DESCRIBED(CollisionUnpin)

}  // namespace arena
