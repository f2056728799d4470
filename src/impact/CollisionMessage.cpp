#include "impact/CollisionMessage.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "platform/physics/Collision.h"

namespace arena {

void CollisionMessage::OnCollision(const Collision &collision) {
    if (SceneObject *target = targetObject.Get()) target->SendMessage(kMessage, collision);
}

void CollisionMessage::Describe(TypeInfo<CollisionMessage> &t) { t.Field("targetObject", &CollisionMessage::targetObject); }

ARENA_DESCRIBED(CollisionMessage)

}  // namespace arena
