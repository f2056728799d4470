#include "platform/graphics/RenderSettings.h"

#include "platform/core/Scene.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/RenderWorld.h"
#include "platform/math/Mathf.h"

#include <cmath>

namespace arena {

void RenderSettings::Describe(TypeInfo<RenderSettings> &t) {
    t.Field("ambientSkyColor", &RenderSettings::ambientSkyColor)
        .Field("ambientGroundColor", &RenderSettings::ambientGroundColor)
        .Field("fog", &RenderSettings::fog)
        .Field("fogMode", &RenderSettings::fogMode)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogStart", &RenderSettings::fogStart)
        .Field("fogEnd", &RenderSettings::fogEnd)
        .Field("fogDensity", &RenderSettings::fogDensity)
        .Check([](const RenderSettings &s, ValidateContext &ctx) {
            if (s.fogMode == FogMode::Linear && s.fogEnd <= s.fogStart) ctx.Fault("fogEnd", "must be beyond fogStart");
            if (s.fogDensity < 0.0f) ctx.Fault("fogDensity", "must not be negative");
        });
}

float RenderSettings::FogVisibility(float distance) const {
    if (!fog) return 1.0f;
    if (fogMode == FogMode::Exponential) return std::exp(-fogDensity * std::fmax(0.0f, distance));
    // With the default range of 15 to 60, a distance of 37.5 gives 22.5 / 45 = 0.5, and nearer
    // than 15 clamps to 1. The floor keeps the divisor above zero when both ends coincide.
    return Mathf::Clamp01((fogEnd - distance) / std::fmax(1e-4f, fogEnd - fogStart));
}

void RenderSettings::OnEnable() { RenderWorld::Of(scene()).Add(*this); }

void RenderSettings::OnDisable() {
    // Find rather than Of, so that disabling never adds a world to the scene.
    if (RenderWorld *w = RenderWorld::Find(scene())) w->Remove(*this);
}

ARENA_DESCRIBED(RenderSettings)

}  // namespace arena
