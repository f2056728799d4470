#include "platform/graphics/StripRenderer.h"

#include "platform/core/Scene.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/RenderWorld.h"

namespace arena {

void StripRenderer::Describe(TypeInfo<StripRenderer> &t) {
    t.Field("points", &StripRenderer::points)
        .Field("width", &StripRenderer::width)
        .Field("endWidth", &StripRenderer::endWidth)
        .Field("color", &StripRenderer::color)
        .Field("endColor", &StripRenderer::endColor)
        .Field("additive", &StripRenderer::additive)
        .Check([](const StripRenderer &s, ValidateContext &ctx) {
            if (s.width <= 0.0f) ctx.Fault("width", "must be above 0");
        });
}

void StripRenderer::BuildRibbon(const Vector3 &viewer, std::vector<Vertex> &out) const {
    out.clear();
    const size_t n = points.size();
    if (n < 2) return;
    const float last = endWidth < 0.0f ? width : endWidth;
    // Used until a point gives a usable direction, for instance when the strip starts out pointing
    // straight at the viewer.
    Vector3 side = Vector3::right;
    for (size_t i = 0; i < n; ++i) {
        // Along the strip at this point: the mean of the segments that meet here.
        const Vector3 along = (points[i < n - 1 ? i + 1 : i] - points[i > 0 ? i - 1 : i]).normalized();
        const Vector3 toViewer = (viewer - points[i]).normalized();
        // Perpendicular to both the strip and the line of sight, which turns the ribbon's flat
        // face to the viewer.
        const Vector3 across = Vector3::Cross(along, toViewer);
        // Seen end-on the strip has no width to show; keep the last good side so it does not flip.
        if (across.sqrMagnitude() > 1e-8f) side = across.normalized();
        // Runs by point index, not by length, so unevenly spaced points stretch the taper and the
        // colour blend. At least two points keep the divisor above zero.
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        // Going from width 0.1 to 0.02 over three points, the middle one has t = 0.5, width 0.06
        // and half 0.03.
        const float half = 0.5f * (width + (last - width) * t);
        const Color c = Color::LerpUnclamped(color, endColor, t);
        out.push_back({points[i] - side * half, Vector2(t, 0.0f), c});
        out.push_back({points[i] + side * half, Vector2(t, 1.0f), c});
    }
}

void StripRenderer::OnEnable() { RenderWorld::Of(scene()).Add(*this); }

void StripRenderer::OnDisable() {
    if (RenderWorld *w = RenderWorld::Find(scene())) w->Remove(*this);
}

ARENA_DESCRIBED(StripRenderer)

}  // namespace arena
