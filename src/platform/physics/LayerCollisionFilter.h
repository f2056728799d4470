#pragma once

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <array>
#include <cstdint>

namespace arena {

/// Which layers meet which in the broad phase: a symmetric 32 x 32 matrix, every pair meeting by
/// default. Bullet asks it once when two bounding boxes start to overlap, so a pair it refuses never
/// reaches the narrow phase, the solver or the collision reports. Queries are not filtered by it.
/// Each collision object carries its layer in user index 3 (set when the world adds it).
class LayerCollisionFilter : public btOverlapFilterCallback {
public:
    LayerCollisionFilter() { m_meets.fill(0xffffffffu); }

    void Ignore(int a, int b, bool ignore);
    bool Meets(int a, int b) const { return (m_meets[static_cast<size_t>(a & 31)] >> (b & 31)) & 1u; }
    /// Whether any pair is refused; a world without refusals keeps Bullet's own filter.
    bool Filters() const;

    bool needBroadphaseCollision(btBroadphaseProxy *proxy0, btBroadphaseProxy *proxy1) const override;

private:
    std::array<std::uint32_t, 32> m_meets{};
};

}  // namespace arena
