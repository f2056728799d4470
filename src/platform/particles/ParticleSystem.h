#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/geometry/Texture2D.h"
#include "platform/math/Color.h"
#include "platform/particles/EmissionClock.h"
#include "platform/particles/MinMax.h"
#include "platform/particles/Particle.h"
#include "platform/particles/ParticleBurst.h"
#include "platform/particles/ParticleCollider.h"
#include "platform/particles/ParticleCollision.h"
#include "platform/particles/ParticleContacts.h"
#include "platform/particles/ParticleShape.h"
#include "platform/particles/ShapeEmitter.h"

#include <span>
#include <vector>

namespace arena {

/// Where live particles are kept: in the world (they stay behind when the object moves) or in the
/// object's own space (they move along with it).
enum class SimulationSpace { Local, World };

inline std::span<const EnumEntry> EnumEntries(SimulationSpace *) {
    static const EnumEntry e[] = {{"Local", 0}, {"World", 1}};
    return e;
}

/// Emits, moves and ends particles; ParticleWorld steps every system of a scene once a frame, after
/// LateUpdate. The pool of `maxParticles` is allocated when the component is created and again only
/// when that field changes; emission past it is dropped.
/// - Playing: after `startDelay`, cycles of `duration` seconds (one, or repeating with `loop`) emit
///   `rateOverTime` a second plus the `bursts`. A non-looping system stops playing once its duration
///   is over and its last particle has gone.
/// - Particles fly at `startSpeed` from the shape, fall with `gravityModifier` × 9.81 and end after their
///   lifetime. With `collision` on they bounce off colliders and may report the hits; reports go out
///   after every system has moved, so handlers may destroy what they like.
class ParticleSystem : public Component {
public:
    static constexpr float kGravity = 9.81f;  // units/s² down, scaled by gravityModifier

    // Main.
    float duration = 5.0f;  // seconds a cycle
    bool loop = true;
    float startDelay = 0.0f;  // seconds from Play to the first emission
    bool playOnAwake = true;  // plays whenever it becomes enabled
    MinMax startLifetime{5.0f};  // seconds
    MinMax startSpeed{5.0f};     // units/s
    MinMax startSize{1.0f};      // units
    Color startColor = Color::white;
    float gravityModifier = 0.0f;
    int maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;

    // Emission.
    float rateOverTime = 10.0f;  // particles/s
    std::vector<ParticleBurst> bursts;

    ParticleShape shape;
    ParticleCollision collision;

    static void Describe(TypeInfo<ParticleSystem> &t);

    /// Starts emitting from the beginning of the first cycle (after the start delay); does nothing
    /// while the system is already emitting.
    void Play();
    /// Stops emitting; live particles run out their lifetime unless `clear`.
    void Stop(bool clear = false);
    /// Removes every live particle.
    void Clear();
    /// Emits `count` particles now, playing or not (as many as the pool has room for).
    void Emit(int count);

    bool isPlaying() const { return m_playing; }
    bool isEmitting() const { return m_playing && !m_clock.finished(); }
    int particleCount() const { return m_count; }
    /// Seconds into the current cycle.
    float time() const { return static_cast<float>(m_clock.time()); }
    /// The live particles, in the simulation space, for a renderer to draw.
    std::span<const Particle> particles() const { return {m_particles.data(), static_cast<size_t>(m_count)}; }

    /// The mesh a MeshSurface shape emits from (not owned; null to stop).
    void SetSurfaceSource(const SurfaceSource *source) { m_surface = source; }
    const SurfaceSource *surfaceSource() const { return m_surface; }
    /// Limits MeshSurface emission to where the mask's `shape.maskChannel` is above 0.5 (null: everywhere).
    void SetSurfaceMask(TextureHandle mask) { m_mask = std::move(mask); }
    const TextureHandle &surfaceMask() const { return m_mask; }

    /// This frame's hits on `other` (valid from the reports until the next step); returns how many.
    int GetCollisionEvents(const SceneObject &other, std::vector<ParticleCollisionEvent> &out) const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Makes its particle and hit buffers now (else its first showing does), for a copy put away
    /// before it was ever shown.
    void PrepareBuffers() { EnsurePool(); }

private:
    friend class ParticleWorld;

    /// One frame: forgets last frame's hits; when active and enabled, moves and ends particles and emits.
    void Step(float dt);
    void DeliverCollisions() const;
    /// (Re)allocates the pool when maxParticles changed; live particles past a smaller pool go.
    void EnsurePool();
    void MoveParticles(float dt);
    void EmitNow(int count);
    Particle Spawn(const ShapeEmitter::Start &start, const Matrix4x4 &toWorld, const Matrix4x4 *toLocal) const;
    void Kill(int index);

    std::vector<Particle> m_particles;  // the pool: the first m_count are live
    int m_count = 0;
    EmissionClock m_clock;
    ShapeEmitter m_emitter;
    ParticleCollider m_collider;
    ParticleContacts m_contacts;
    const SurfaceSource *m_surface = nullptr;
    TextureHandle m_mask;
    bool m_playing = false;
    bool m_warnedNoSurface = false;  // said once per system, not every frame it tries
};

}  // namespace arena
