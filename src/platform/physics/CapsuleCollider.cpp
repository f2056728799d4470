#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsLimits.h"

#include "platform/data/TypeInfo.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace arena {

void CapsuleCollider::Describe(TypeInfo<CapsuleCollider> &t) {
    t.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius, PhysicsLimits::kSize)
        .Field("height", &CapsuleCollider::height, PhysicsLimits::kSize)
        .Field("direction", &CapsuleCollider::direction)
        .Check([](const CapsuleCollider &c, ValidateContext &ctx) {
            if (!(c.radius > 0.0f)) ctx.Fault("radius", "must be more than 0");
            if (!(c.height > 0.0f)) ctx.Fault("height", "must be more than 0");
            if (c.direction < 0 || c.direction > 2) ctx.Fault("direction", "must be 0 (x), 1 (y) or 2 (z)");
        });
}

void CapsuleCollider::ScaledSize(const Vector3 &scale, float &r, float &cylinder) const {
    // An invalid direction falls back to y, matching the default case in CreateShape.
    const int axis = direction >= 0 && direction <= 2 ? direction : 1;
    const float along = std::fabs(scale[axis]);
    const float across = std::max(std::fabs(scale[(axis + 1) % 3]), std::fabs(scale[(axis + 2) % 3]));
    r = SafeSize(radius * across, "radius");
    // Bullet's length leaves out the caps. Radius 0.5 and height 2 along y at scale (1, 2, 3) give
    // r = 1.5 and cylinder = 4 - 3 = 1; a negative remainder becomes 0, a ball.
    cylinder = std::max(0.0f, height * along - 2.0f * r);
}

btCollisionShape *CapsuleCollider::CreateShape(const Vector3 &scale, bool) const {
    float r = 0.0f, cylinder = 0.0f;
    ScaledSize(scale, r, cylinder);
    switch (direction) {
        case 0: return new btCapsuleShapeX(r, cylinder);
        case 2: return new btCapsuleShapeZ(r, cylinder);
        default: return new btCapsuleShape(r, cylinder);
    }
}

float CapsuleCollider::Volume(const Vector3 &scale) const {
    float r = 0.0f, cylinder = 0.0f;
    ScaledSize(scale, r, cylinder);
    // Cylinder plus the two caps as one ball, with πr² factored out.
    return Mathf::PI * r * r * (cylinder + 4.0f / 3.0f * r);
}

ARENA_DESCRIBED(CapsuleCollider)

}  // namespace arena
