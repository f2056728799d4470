#include "items/firearms/HitRigidbodyPool.h"

#include "items/firearms/PooledRigidbodyHit.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"

namespace arena {

// The hit returned still counts as idle, so the caller must arm it before the next Take, which
// would otherwise hand out the same object.
RigidbodyHit &HitRigidbodyPool::Take(Scene &scene, const Vector3 &point) {
    PooledRigidbodyHit *hit = nullptr;
    for (const Ref<PooledRigidbodyHit> &ref : m_hits)
        if (PooledRigidbodyHit *h = ref.Get(); h && !h->isHit && !h->gameObject().destroyPending()) {
            hit = h;
            break;
        }
    if (!hit) {
        SceneObject &holder = scene.CreateObject(RigidbodyHit::kObjectName);
        hit = &holder.AddComponent<PooledRigidbodyHit>();
        hit->m_pool = this;
        // A slot whose object the scene removed is taken again before the list grows.
        bool placed = false;
        for (Ref<PooledRigidbodyHit> &ref : m_hits)
            if (!ref) {
                ref = hit;
                placed = true;
                break;
            }
        if (!placed) m_hits.emplace_back(hit);
    }
    hit->transform().SetPosition(point);
    return *hit;
}

void HitRigidbodyPool::Release(Scene &scene, float linger) {
    for (const Ref<PooledRigidbodyHit> &ref : m_hits) {
        PooledRigidbodyHit *hit = ref.Get();
        if (!hit) continue;
        // Cleared before the pool goes, because an armed hit outlives it and would be left with a
        // dangling pointer; without a pool it removes itself in Finish.
        hit->m_pool = nullptr;
        if (!hit->isHit && !hit->gameObject().destroyPending()) scene.Destroy(hit->gameObject());
    }
    m_hits.clear();
    m_effects.Release(scene, linger);
}

int HitRigidbodyPool::hitCount() const {
    int count = 0;
    for (const Ref<PooledRigidbodyHit> &ref : m_hits) count += ref ? 1 : 0;
    return count;
}

}  // namespace arena
