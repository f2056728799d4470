#include "impact/ClosestColliderPoint.h"

#include "impact/ColliderClosestPoint.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/physics/Collider.h"

namespace arena {

void ClosestColliderPoint::Update() {
    timer += Time::deltaTime;
    if (timer < kInterval) return;
    // The surplus is dropped, so moves are at least 0.08 s apart.
    timer = 0.0f;
    if (const Collider *target = closestCollider.Get())
        transform().SetPosition(ClosestPointOnCollider(*target, transform().position()));
}

void ClosestColliderPoint::Describe(TypeInfo<ClosestColliderPoint> &t) {
    t.Field("closestCollider", &ClosestColliderPoint::closestCollider).Field("timer", &ClosestColliderPoint::timer);
}

ARENA_DESCRIBED(ClosestColliderPoint)

}  // namespace arena
