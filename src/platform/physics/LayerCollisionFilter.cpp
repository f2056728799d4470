#include "platform/physics/LayerCollisionFilter.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <algorithm>

namespace arena {

void LayerCollisionFilter::Ignore(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    const auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
    if (ignore) {
        m_meets[ua] &= ~(1u << b);
        m_meets[ub] &= ~(1u << a);
    } else {
        m_meets[ua] |= 1u << b;
        m_meets[ub] |= 1u << a;
    }
}

bool LayerCollisionFilter::Filters() const {
    return std::any_of(m_meets.begin(), m_meets.end(), [](std::uint32_t row) { return row != 0xffffffffu; });
}

bool LayerCollisionFilter::needBroadphaseCollision(btBroadphaseProxy *proxy0, btBroadphaseProxy *proxy1) const {
    // Bullet's own group test first: kinematic and static objects still skip each other.
    if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) ||
        !(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask))
        return false;
    const auto *a = static_cast<const btCollisionObject *>(proxy0->m_clientObject);
    const auto *b = static_cast<const btCollisionObject *>(proxy1->m_clientObject);
    if (!a || !b) return true;
    return Meets(a->getUserIndex3(), b->getUserIndex3());
}

}  // namespace arena
