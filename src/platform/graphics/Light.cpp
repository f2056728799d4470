#include "platform/graphics/Light.h"

#include "platform/core/Scene.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/RenderWorld.h"

namespace arena {

void Light::Describe(TypeInfo<Light> &t) {
    t.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("shadowDistance", &Light::shadowDistance)
        .Check([](const Light &l, ValidateContext &ctx) {
            // An intensity of 0 passes, as a light that adds nothing; a shadow distance of 0 does
            // not.
            if (l.intensity < 0.0f) ctx.Fault("intensity", "must not be negative");
            if (l.shadowStrength < 0.0f || l.shadowStrength > 1.0f) ctx.Fault("shadowStrength", "must be 0..1");
            if (l.shadowDistance <= 0.0f) ctx.Fault("shadowDistance", "must be above 0");
        });
}

Vector3 Light::direction() const { return transform().forward().normalized(); }

void Light::OnEnable() { RenderWorld::Of(scene()).Add(*this); }

void Light::OnDisable() {
    if (RenderWorld *w = RenderWorld::Find(scene())) w->Remove(*this);
}

ARENA_DESCRIBED(Light)

}  // namespace arena
