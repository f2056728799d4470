#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsLimits.h"

#include "platform/data/TypeInfo.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace arena {

void BoxCollider::Describe(TypeInfo<BoxCollider> &t) {
    t.Base<Collider>().Field("size", &BoxCollider::size, PhysicsLimits::kSize).Check([](const BoxCollider &b, ValidateContext &ctx) {
        if (!(b.size.x > 0.0f && b.size.y > 0.0f && b.size.z > 0.0f))
            ctx.Fault("size", "every side must be more than 0 (a box of no size collides with nothing)");
    });
}

btCollisionShape *BoxCollider::CreateShape(const Vector3 &scale, bool) const {
    const btVector3 half(SafeSize(std::fabs(size.x * scale.x), "size.x") * 0.5f,
                         SafeSize(std::fabs(size.y * scale.y), "size.y") * 0.5f,
                         SafeSize(std::fabs(size.z * scale.z), "size.z") * 0.5f);
    // btBoxShape takes half sides. With a smallest half side of 0.08 m the margin becomes 0.02 m;
    // from 0.16 m up it stays at 0.04 m.
    auto *box = new btBoxShape(half);
    // Bullet's default 0.04 m margin lies inside the box and would swallow a small one.
    box->setMargin(std::min(0.04f, half[half.minAxis()] * 0.25f));
    return box;
}

float BoxCollider::Volume(const Vector3 &scale) const {
    return std::fabs(size.x * scale.x * size.y * scale.y * size.z * scale.z);
}

ARENA_DESCRIBED(BoxCollider)

}  // namespace arena
