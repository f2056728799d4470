#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsLimits.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "platform/physics/PhysicsWorld.h"

#include <cmath>

namespace arena {

namespace {
constexpr float kSmallestSize = 1e-3f;  // m: what a collapsed size is built as
}

void Collider::Describe(TypeInfo<Collider> &t) {
    t.Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center, PhysicsLimits::kOffset)
        .Field("friction", &Collider::friction, PhysicsLimits::kMaterial)
        .Field("bounciness", &Collider::bounciness, PhysicsLimits::kMaterial)
        .Check([](const Collider &c, ValidateContext &ctx) {
            if (!(c.friction >= 0.0f)) ctx.Fault("friction", "must be 0 or more");
            if (!(c.bounciness >= 0.0f && c.bounciness <= 1.0f)) ctx.Fault("bounciness", "must be between 0 and 1");
        });
}

void Collider::OnEnable() { PhysicsWorld::Of(scene()).Register(*this); }

void Collider::OnDisable() {
    if (m_world) m_world->Unregister(*this, true);
}

void Collider::OnDestroy() {
    if (m_world) m_world->Unregister(*this);
    if (m_spareWorld) m_spareWorld->DropSpare(*this);
}

float Collider::SafeSize(float size, const char *field) const {
    if (size >= kSmallestSize && PhysicsLimits::IsSoundSize(size)) return size;
    if (size >= kSmallestSize) {
        // An endless or NaN size would fill the broad phase with NaN bounds; the largest sound one stands in.
        const float largest = static_cast<float>(PhysicsLimits::kSize.max);
        Log::ErrorOnce(DescribeForLog() + "|size|" + field,
                       DescribeForLog() + ": " + field + " is " + std::to_string(size) + " (scaled); refused, built as " +
                           std::to_string(largest) + " m");
        return largest;
    }
    Log::WarningOnce(DescribeForLog() + "|size|" + field,
                     DescribeForLog() + ": " + field + " is " + std::to_string(size) +
                         " (scaled); built as " + std::to_string(kSmallestSize) + " m instead");
    return kSmallestSize;
}

// Scales are compared exactly, so even a tiny change rebuilds the shape.
bool Collider::ShapeOutdated(const Vector3 &scale, bool forDynamicBody) const {
    return !m_shapeBuilt || ShapeFieldsChanged() || forDynamicBody != m_builtForDynamic || scale.x != m_builtScale.x ||
           scale.y != m_builtScale.y || scale.z != m_builtScale.z;
}

void Collider::MarkBuilt(const Vector3 &scale, bool forDynamicBody) {
    // Must be the scale given to CreateShape: BodyBuilder::Build also works out volumes, and so
    // mass shares, from it.
    m_builtScale = scale;
    m_builtForDynamic = forDynamicBody;
    m_shapeBuilt = true;
    MarkShapeFieldsBuilt();
}

ARENA_DESCRIBED(Collider)

}  // namespace arena
