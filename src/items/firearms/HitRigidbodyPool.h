#pragma once

#include "platform/effects/EffectPool.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace arena {

class PooledRigidbodyHit;
class RigidbodyHit;
class Scene;

/// A weapon's delayed muscle hits and the effects they show: objects "HitRigidbody" made as the hits
/// overlap and armed again once they have struck, so steady fire makes no new objects. The weapon
/// calls Release when it goes.
class HitRigidbodyPool {
public:
    HitRigidbodyPool() = default;
    HitRigidbodyPool(const HitRigidbodyPool &) = delete;
    HitRigidbodyPool &operator=(const HitRigidbodyPool &) = delete;

    /// A disarmed delayed hit at `point` (one that has struck before, or a new one) for the caller to arm.
    RigidbodyHit &Take(Scene &scene, const Vector3 &point);
    /// Idle hits go now; armed ones still strike, then remove themselves; effects go after `linger` s.
    void Release(Scene &scene, float linger);

    EffectPool &effects() { return m_effects; }
    /// Hit objects kept now, armed or not.
    int hitCount() const;

private:
    std::vector<Ref<PooledRigidbodyHit>> m_hits;
    EffectPool m_effects;
};

}  // namespace arena
