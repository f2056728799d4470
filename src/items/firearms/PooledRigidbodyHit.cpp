#include "items/firearms/PooledRigidbodyHit.h"

#include "items/firearms/HitRigidbodyPool.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"

namespace arena {

void PooledRigidbodyHit::ShowEffect(const Template &effect, const Vector3 &at) {
    if (!effect) return;
    if (m_pool) m_pool->effects().Spawn(scene(), effect, at, Quaternion::identity);
    else RigidbodyHit::ShowEffect(effect, at);
}

void PooledRigidbodyHit::Finish() {
    // The target is dropped so that an idle hit does not refer to the body it last struck.
    hitRigidbody = nullptr;
    if (!m_pool) scene().Destroy(gameObject());
}

void PooledRigidbodyHit::Describe(TypeInfo<PooledRigidbodyHit> &t) { t.Base<RigidbodyHit>(); }

ARENA_DESCRIBED(PooledRigidbodyHit)

}  // namespace arena
