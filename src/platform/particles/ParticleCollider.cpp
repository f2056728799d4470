/*
 * Casts a particle's last move as a ray and applies the bounce. Begin keeps plain pointers to the
 * settings and matrices, so it must run before Sweep and they must outlive the sweeps. Sweep takes
 * the move to world space, tests it there and takes the result back to the particle's own space.
 */
#include "platform/particles/ParticleCollider.h"

#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/math/Ray.h"
#include "platform/physics/PhysicsWorld.h"

namespace arena {

void ParticleCollider::Begin(Scene &scene, const ParticleCollision &settings, const Matrix4x4 *toWorld,
                             const Matrix4x4 *toLocal) {
    m_world = &PhysicsWorld::Of(scene);
    m_settings = &settings;
    m_toWorld = toWorld;
    m_toLocal = toLocal;
}

bool ParticleCollider::Sweep(const Vector3 &from, Particle &p, ParticleContacts &contacts) {
    const Vector3 a = m_toWorld ? m_toWorld->MultiplyPoint3x4(from) : from;
    const Vector3 b = m_toWorld ? m_toWorld->MultiplyPoint3x4(p.position) : p.position;
    const Vector3 move = b - a;
    const float length = move.magnitude();
    // So short a move has no usable direction, and a zero length would divide by zero below.
    if (length < 1e-6f) return true;
    const float radius = Mathf::Max(0.0f, p.size * 0.5f * m_settings->radiusScale);

    // Filled in directly: the direction is unit already, and a thousand rays a frame need no second sqrt.
    Ray ray;
    ray.direction = move * (1.0f / length);
    ray.origin = a - ray.direction * kBackoff;
    RaycastHit hit;
    if (!m_world->Raycast(ray, hit, kBackoff + length + radius, m_settings->collidesWith)) return true;
    // Distances count from the backed-off origin: below 0.05 - 0.01 = 0.04 the surface lies more
    // than 0.01 behind where the particle began.
    if (hit.distance < kBackoff - kBehind) return true;

    const Vector3 velocity = m_toWorld ? m_toWorld->MultiplyVector(p.velocity) : p.velocity;
    if (m_settings->sendCollisionMessages && hit.transform)
        contacts.Record(hit.transform->gameObject(), {hit.point, hit.normal, velocity});

    // The contact is recorded before this, so a hit that ends the particle is still reported. A
    // loss of 0.25 on a 4 second start lifetime takes 1 second.
    p.remainingLifetime -= Mathf::Clamp01(m_settings->lifetimeLoss) * p.startLifetime;
    if (p.remainingLifetime <= 0.0f) return false;

    const Vector3 bounced = Vector3::Reflect(velocity, hit.normal) * Mathf::Clamp01(m_settings->bounce);
    const Vector3 rest = hit.point + hit.normal * (radius + kSkin);
    p.velocity = m_toLocal ? m_toLocal->MultiplyVector(bounced) : bounced;
    p.position = m_toLocal ? m_toLocal->MultiplyPoint3x4(rest) : rest;
    return true;
}

}  // namespace arena
