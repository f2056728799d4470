#include "platform/physics/SphereCollider.h"
#include "platform/physics/PhysicsLimits.h"

#include "platform/data/TypeInfo.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace arena {

namespace {
// Absolute values keep a mirrored axis from giving a negative size: radius 0.5 at scale (1, -3, 2)
// becomes 1.5.
float LargestAxis(const Vector3 &s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }
}  // namespace

void SphereCollider::Describe(TypeInfo<SphereCollider> &t) {
    t.Base<Collider>().Field("radius", &SphereCollider::radius, PhysicsLimits::kSize).Check([](const SphereCollider &s, ValidateContext &ctx) {
        if (!(s.radius > 0.0f)) ctx.Fault("radius", "must be more than 0");
    });
}

btCollisionShape *SphereCollider::CreateShape(const Vector3 &scale, bool) const {
    return new btSphereShape(SafeSize(radius * LargestAxis(scale), "radius"));
}

bool SphereCollider::ResizeShape(btCollisionShape &shape, const Vector3 &scale) const {
    // The same radius and margin a new sphere of this size gets.
    static_cast<btSphereShape &>(shape).setUnscaledRadius(SafeSize(radius * LargestAxis(scale), "radius"));
    return true;
}

float SphereCollider::Volume(const Vector3 &scale) const {
    const float r = radius * LargestAxis(scale);
    return 4.0f / 3.0f * Mathf::PI * r * r * r;
}

ARENA_DESCRIBED(SphereCollider)

}  // namespace arena
