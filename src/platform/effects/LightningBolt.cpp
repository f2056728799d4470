#include "platform/effects/LightningBolt.h"

#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/StripRenderer.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace arena {

void LightningBolt::Describe(TypeInfo<LightningBolt> &t) {
    t.Field("startObject", &LightningBolt::startObject)
        .Field("endPoint", &LightningBolt::endPoint)
        .Field("segments", &LightningBolt::segments)
        .Field("jitter", &LightningBolt::jitter)
        .Field("refreshSeconds", &LightningBolt::refreshSeconds)
        .Field("width", &LightningBolt::width)
        .Field("color", &LightningBolt::color)
        .Method("Cast", &LightningBolt::Cast)
        .Method("Stop", &LightningBolt::Stop)
        .Check([](const LightningBolt &b, ValidateContext &ctx) {
            if (b.segments < 1) ctx.Fault("segments", "needs at least 1 (12 looks like lightning)");
            if (b.jitter < 0.0f) ctx.Fault("jitter", "must not be negative");
            if (b.refreshSeconds <= 0.0f) ctx.Fault("refreshSeconds", "must be above 0 (0.05 flickers well)");
            if (b.width <= 0.0f) ctx.Fault("width", "must be above 0");
        });
}

// A Cast made before Start has already filled the strip, so its points are kept.
void LightningBolt::Start() {
    // Taking the strip now keeps it empty until the first Cast rather than showing whatever data gave it.
    if (!m_casting) Strip().points.clear();
}

void LightningBolt::Cast() {
    m_casting = true;
    DrawKinks();
    Rebuild();
}

void LightningBolt::Stop() {
    m_casting = false;
    // Uses the stored reference and not Strip(), so disabling a bolt that never took a strip does
    // not add a renderer.
    if (StripRenderer *s = m_strip.Get()) s->points.clear();
}

void LightningBolt::OnDisable() { Stop(); }

void LightningBolt::LateUpdate() {
    if (!m_casting) return;
    m_sinceRefresh += Time::deltaTime;
    // With 0.05 s and frames of 0.02 s the sum reads 0.02, 0.04, 0.06, so the third frame redraws.
    // Rebuilding in between lets the bolt follow a moving start object.
    if (m_sinceRefresh >= refreshSeconds) DrawKinks();
    Rebuild();
}

StripRenderer &LightningBolt::Strip() {
    if (StripRenderer *s = m_strip.Get()) return *s;
    StripRenderer *s = gameObject().GetComponent<StripRenderer>();
    if (!s) s = &gameObject().AddComponent<StripRenderer>();
    m_strip = Ref<StripRenderer>(s);
    return *s;
}

Vector3 LightningBolt::StartPosition() const {
    const SceneObject *start = startObject.Get();
    return start ? start->transform().position() : transform().position();
}

void LightningBolt::DrawKinks() {
    m_sinceRefresh = 0.0f;
    // 12 segments need 13 points; zero or negative counts are raised to one segment, a straight
    // line of two points.
    const size_t count = static_cast<size_t>(std::max(segments, 1)) + 1;
    m_kinks.resize(count);
    m_kinks.front() = m_kinks.back() = Vector2(0.0f, 0.0f);
    for (size_t i = 1; i + 1 < count; ++i) {
        const float angle = Random::Range(0.0f, 2.0f * Mathf::PI);
        // A kink lies within the unit circle, so Rebuild moves a point off the line by at most
        // `jitter`.
        const float reach = Random::Range(0.0f, 1.0f);
        m_kinks[i] = Vector2(std::cos(angle) * reach, std::sin(angle) * reach);
    }
}

void LightningBolt::Rebuild() {
    StripRenderer &strip = Strip();
    strip.width = width;
    strip.endWidth = -1.0f;
    strip.color = strip.endColor = color;
    strip.additive = true;

    const Vector3 a = StartPosition(), b = endPoint;
    const Vector3 along = b - a;
    // A bolt shorter than about 0.000001 has no usable direction, so a fixed one stands in.
    const Vector3 dir = along.sqrMagnitude() > 1e-12f ? along.normalized() : Vector3::forward;
    // Any two directions across the bolt will do; pick one away from the bolt so the cross is never tiny.
    const Vector3 helper = std::fabs(Vector3::Dot(dir, Vector3::up)) < 0.9f ? Vector3::up : Vector3::right;
    // Normalized because the helper is not perpendicular to the bolt; `lift` needs no such step,
    // being the cross of two perpendicular unit vectors.
    const Vector3 side = Vector3::Cross(dir, helper).normalized();
    const Vector3 lift = Vector3::Cross(dir, side);

    const size_t count = m_kinks.size();
    strip.points.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // DrawKinks makes at least two points, so the divisor is never zero; five points give t =
        // 0, 0.25, 0.5, 0.75, 1.
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        const Vector2 k = m_kinks[i];
        strip.points[i] = a + along * t + (side * k.x + lift * k.y) * jitter;
    }
    // Exact ends, so the bolt touches the hand and the target whatever the rounding.
    strip.points.front() = a;
    strip.points.back() = b;
}

ARENA_DESCRIBED(LightningBolt)

}  // namespace arena
