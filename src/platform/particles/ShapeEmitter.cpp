/*
 * Draws random start points and directions for particles from a cone, a sphere or a mesh surface.
 * Begin must come first: it stores pointers to the shape and mask and has the sampler measure the
 * mesh, and Pick then reads these for one start per call. Nothing is copied from the shape or
 * mask, so both have to outlive the batch.
 */
#include "platform/particles/ShapeEmitter.h"

#include "platform/core/Random.h"
#include "platform/math/Mathf.h"

#include <cmath>

namespace arena {
namespace {
constexpr float kTwoPi = 2.0f * Mathf::PI;
constexpr float kMaskThreshold = 0.5f;
}  // namespace

bool ShapeEmitter::Begin(const ParticleShape &shape, const SurfaceSource *surface, const Texture2D *mask) {
    m_shape = &shape;
    // A mask without pixels counts as no mask, so emission is then unrestricted.
    m_mask = mask && mask->width() > 0 && mask->height() > 0 ? mask : nullptr;
    if (shape.type != ParticleShapeType::MeshSurface) return true;
    if (!surface || !m_sampler.Prepare(*surface)) return false;
    // Without texture coordinates there is nowhere to look the mask up: nothing passes it.
    return !m_mask || m_sampler.hasUv();
}

bool ShapeEmitter::Pick(Start &out) {
    switch (m_shape->type) {
    case ParticleShapeType::Cone: out = FromCone(*m_shape); return true;
    case ParticleShapeType::Sphere: out = FromSphere(*m_shape); return true;
    case ParticleShapeType::MeshSurface: return FromSurface(out);
    }
    return false;
}

ShapeEmitter::Start ShapeEmitter::FromCone(const ParticleShape &shape) {
    const float angle = Mathf::Clamp(shape.angle, 0.0f, 90.0f) * Mathf::Deg2Rad;
    const float around = Random::Range(0.0f, kTwoPi);
    const float c = std::cos(around), s = std::sin(around);
    Start st;
    if (shape.emitFromBase && shape.radius > 0.0f) {
        // Even over the disc; the lean grows with the distance out so the spray opens like a cone.
        const float f = std::sqrt(Random::value());
        // With a 30 degree angle, a random value of 0.25 gives f = 0.5: half the radius out,
        // leaning 15 degrees.
        const float lean = f * angle;
        st.position = Vector3(c * f * shape.radius, s * f * shape.radius, 0.0f);
        st.direction = Vector3(c * std::sin(lean), s * std::sin(lean), std::cos(lean));
    } else {
        // Even over the spherical cap of the cone's opening.
        const float cosLean = 1.0f - Random::value() * (1.0f - std::cos(angle));
        // Rounding can push the difference just below zero, which would make the root NaN.
        const float sinLean = std::sqrt(std::max(0.0f, 1.0f - cosLean * cosLean));
        st.position = Vector3::zero;
        st.direction = Vector3(c * sinLean, s * sinLean, cosLean);
    }
    return st;
}

ShapeEmitter::Start ShapeEmitter::FromSphere(const ParticleShape &shape) {
    const Vector3 dir = Random::onUnitSphere();
    // Volume grows with the cube of the radius, so the cube root spreads points evenly: 0.125
    // gives half the radius, which encloses an eighth of the ball.
    const float r = shape.emitFromShell ? shape.radius : shape.radius * std::cbrt(Random::value());
    return {dir * r, dir, false};
}

bool ShapeEmitter::FromSurface(Start &out) const {
    // Without a mask the first sample is accepted, so one attempt is enough.
    const int attempts = m_mask ? kMaskAttempts : 1;
    for (int i = 0; i < attempts; ++i) {
        const SurfaceSampler::Point p = m_sampler.Sample();
        if (m_mask) {
            const Color texel = m_mask->GetPixelBilinear(p.uv.x, p.uv.y);
            const float v = m_shape->maskChannel == MaskChannel::Alpha ? texel.a : texel.r;
            if (v <= kMaskThreshold) continue;
        }
        out = {p.position, p.normal, true};
        return true;
    }
    return false;
}

}  // namespace arena
