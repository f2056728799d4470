#include "platform/effects/PaintBrush.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/effects/Paintable.h"
#include "platform/math/Ray.h"
#include "platform/physics/PhysicsWorld.h"

namespace arena {

void PaintBrush::Describe(TypeInfo<PaintBrush> &t) {
    t.Field("radius", &PaintBrush::radius)
        .Field("color", &PaintBrush::color)
        .Field("layerMask", &PaintBrush::layerMask)
        .Field("maxDistance", &PaintBrush::maxDistance)
        .Field("hitTriggers", &PaintBrush::hitTriggers)
        .Check([](const PaintBrush &b, ValidateContext &ctx) {
            if (b.radius <= 0.0f) ctx.Fault("radius", "must be above 0");
            if (b.maxDistance <= 0.0f) ctx.Fault("maxDistance", "must be above 0");
        });
}

void PaintBrush::Update() { Spray(); }

bool PaintBrush::Spray() {
    const Ray ray(transform().position(), transform().forward());
    RaycastHit hit;
    const QueryTriggers triggers = hitTriggers ? QueryTriggers::Collide : QueryTriggers::Ignore;
    if (!PhysicsWorld::Of(scene()).Raycast(ray, hit, maxDistance, layerMask, triggers) || !hit.transform) return false;
    Paintable *target = hit.transform->gameObject().GetComponent<Paintable>();
    if (!target) target = hit.transform->root().gameObject().GetComponentInChildren<Paintable>();
    return target && target->PaintAtPoint(hit.point, radius, color);
}

ARENA_DESCRIBED(PaintBrush)

}  // namespace arena
