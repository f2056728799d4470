#pragma once

#include "impact/RigidbodyHit.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

class HitRigidbodyPool;

/// A delayed hit its weapon keeps: after the hit the object "HitRigidbody" stays, disarmed, to be armed
/// again for a later one, and its effects come from the weapon's effect pool. Once the weapon is gone it
/// is an ordinary delayed hit again: it finishes what it was armed with and removes itself.
class PooledRigidbodyHit : public RigidbodyHit {
public:
    /// Whether a weapon still keeps this hit.
    bool pooled() const { return m_pool != nullptr; }

    static void Describe(TypeInfo<PooledRigidbodyHit> &t);

protected:
    void ShowEffect(const Template &effect, const Vector3 &at) override;
    void Finish() override;

private:
    friend class HitRigidbodyPool;

    HitRigidbodyPool *m_pool = nullptr;
};

}  // namespace arena
