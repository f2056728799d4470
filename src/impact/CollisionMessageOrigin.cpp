#include "impact/CollisionMessageOrigin.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"

namespace arena {

void CollisionMessageOrigin::OnCollision(const Collision &) {
    if (SceneObject *target = targetObject.Get()) target->SendMessage(kMessage, &gameObject());
}

void CollisionMessageOrigin::Describe(TypeInfo<CollisionMessageOrigin> &t) {
    t.Field("targetObject", &CollisionMessageOrigin::targetObject);
}

ARENA_DESCRIBED(CollisionMessageOrigin)

}  // namespace arena
