#pragma once

#include "platform/math/Matrix4x4.h"
#include "platform/particles/Particle.h"
#include "platform/particles/ParticleCollision.h"
#include "platform/particles/ParticleContacts.h"

namespace arena {

class Scene;
class PhysicsWorld;

/// Sweeps one system's particles against the physics world, a ray per particle per frame from where
/// it was to where it moved. Rays are cast in world space whatever space the system simulates in.
class ParticleCollider {
public:
    /// Before a system's particles move. `toWorld`/`toLocal` are the system object's matrices for a
    /// local-space system, null for a world-space one.
    void Begin(Scene &scene, const ParticleCollision &settings, const Matrix4x4 *toWorld, const Matrix4x4 *toLocal);
    /// After `p` moved from `from`: on a hit it loses lifetime and bounces off the surface; the hit
    /// is recorded in `contacts` when the system sends messages. False when the hit ended the particle.
    bool Sweep(const Vector3 &from, Particle &p, ParticleContacts &contacts);

private:
    static constexpr float kSkin = 1e-3f;  // m kept off the surface, so the next ray does not start inside it
    /// m the ray starts behind the particle: the physics ray test misses faces within a couple of
    /// centimetres of a ray's origin, and a particle resting on the ground starts its ray right there.
    static constexpr float kBackoff = 0.05f;
    /// m a hit may lie behind the particle's old place and still count: one that sank in a little is
    /// pushed back out; a surface farther behind is one it is leaving, not meeting.
    static constexpr float kBehind = 0.01f;

    PhysicsWorld *m_world = nullptr;
    const ParticleCollision *m_settings = nullptr;
    const Matrix4x4 *m_toWorld = nullptr;
    const Matrix4x4 *m_toLocal = nullptr;
};

}  // namespace arena
