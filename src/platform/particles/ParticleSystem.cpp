#include "platform/particles/ParticleSystem.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/data/TypeInfo.h"
#include "platform/particles/MinMaxField.h"
#include "platform/particles/ParticleWorld.h"

#include <algorithm>

namespace arena {

namespace {

// Particles a system may hold: its pool is allocated whole, so a slip of 1e9 would take the memory.
constexpr FieldRange kParticleCount{0, 100000};

void CheckRange(ValidateContext &ctx, const char *field, const MinMax &v, float lowest, const char *what) {
    if (v.min < lowest || v.max < lowest)
        ctx.Fault(field, std::string("must not be below ") + std::to_string(lowest) + " " + what);
}

void CheckUnit(ValidateContext &ctx, const char *field, float v) {
    if (v < 0.0f || v > 1.0f) ctx.Fault(field, "must be between 0 and 1");
}

}  // namespace

void ParticleSystem::Describe(TypeInfo<ParticleSystem> &t) {
    t.Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("maxParticles", &ParticleSystem::maxParticles, kParticleCount)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shape", &ParticleSystem::shape)
        .Field("collision", &ParticleSystem::collision)
        .Method("Play", &ParticleSystem::Play)
        .Method("Stop", &ParticleSystem::Stop)
        .Method("Clear", &ParticleSystem::Clear)
        .Method("Emit", &ParticleSystem::Emit)
        .Check([](const ParticleSystem &s, ValidateContext &ctx) {
            if (s.duration <= 0.0f) ctx.Fault("duration", "must be above 0 seconds");
            if (s.startDelay < 0.0f) ctx.Fault("startDelay", "must not be negative");
            if (s.maxParticles < 0) ctx.Fault("maxParticles", "must not be negative");
            if (s.rateOverTime < 0.0f) ctx.Fault("rateOverTime", "must not be negative");
            CheckRange(ctx, "startLifetime", s.startLifetime, 0.0f, "seconds");
            CheckRange(ctx, "startSpeed", s.startSpeed, 0.0f, "units a second (turn the shape to aim the other way)");
            CheckRange(ctx, "startSize", s.startSize, 0.0f, "units");
            for (size_t i = 0; i < s.bursts.size(); ++i) {
                const ParticleBurst &b = s.bursts[i];
                const std::string at = "bursts[" + std::to_string(i) + "].";
                if (b.time < 0.0f) ctx.Fault(at + "time", "must not be negative");
                if (b.count < 0) ctx.Fault(at + "count", "must not be negative");
                if (b.cycles < 1) ctx.Fault(at + "cycles", "must be 1 or more");
                if (b.cycles > 1 && b.interval <= 0.0f)
                    ctx.Fault(at + "interval", "must be above 0 when the burst repeats (cycles > 1)");
            }
            if (s.shape.angle < 0.0f || s.shape.angle > 90.0f) ctx.Fault("shape.angle", "must be 0..90 degrees");
            if (s.shape.radius < 0.0f) ctx.Fault("shape.radius", "must not be negative");
            CheckUnit(ctx, "collision.bounce", s.collision.bounce);
            CheckUnit(ctx, "collision.lifetimeLoss", s.collision.lifetimeLoss);
            if (s.collision.radiusScale < 0.0f) ctx.Fault("collision.radiusScale", "must not be negative");
        });
}

// ---- control --------------------------------------------------------------------------------------

void ParticleSystem::Play() {
    // A call while emitting is ignored, so it does not rewind the cycle or repeat the delay.
    if (isEmitting()) return;
    m_clock.Restart(startDelay);
    m_playing = true;
}

void ParticleSystem::Stop(bool clear) {
    m_clock.Halt();
    m_playing = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() { m_count = 0; }

// Works without Play, and the particles still move because Step does not need m_playing for that.
// The pool is sized first, as maxParticles may have changed since the last step.
void ParticleSystem::Emit(int count) {
    EnsurePool();
    EmitNow(count);
}

int ParticleSystem::GetCollisionEvents(const SceneObject &other, std::vector<ParticleCollisionEvent> &out) const {
    return m_contacts.Get(other, out);
}

// ---- hooks ----------------------------------------------------------------------------------------

void ParticleSystem::OnCreate() {
    EnsurePool();
    ParticleWorld::Of(scene()).Add(*this);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

// An effect parked on an inactive object comes back fresh, not with last time's particles frozen.
void ParticleSystem::OnDisable() { Stop(true); }

void ParticleSystem::OnDestroy() {
    if (ParticleWorld *world = scene().GetSystem<ParticleWorld>()) world->Remove(*this);
}

// ---- the frame ------------------------------------------------------------------------------------

void ParticleSystem::Step(float dt) {
    // Cleared even when switched off, so a system that stops being stepped does not report again.
    m_contacts.Clear();
    if (!isActiveAndEnabled()) return;
    EnsurePool();
    // Moving comes before emitting, so new particles spend their first frame at their start point.
    // It does not depend on m_playing, which lets the survivors of Stop(false) finish.
    if (m_count > 0) MoveParticles(dt);
    if (!m_playing) return;
    const int due = m_clock.Advance(dt, {duration, loop, rateOverTime, bursts});
    if (due > 0) EmitNow(due);
    // A one-shot system counts as playing until its last particle is gone, not just until emission
    // ends.
    if (m_clock.finished() && m_count == 0) m_playing = false;
}

// Kept apart from Step so that handlers do not run while MoveParticles is walking the pool, which
// they could resize through Emit or empty through Clear.
void ParticleSystem::DeliverCollisions() const {
    if (!m_contacts.empty()) m_contacts.Deliver(gameObject());
}

void ParticleSystem::EnsurePool() {
    const int size = std::max(0, maxParticles);
    if (static_cast<int>(m_particles.size()) == size) return;
    // Shrinking drops the particles in the slots cut off, so m_count has to follow or later loops
    // would read past the end.
    m_particles.resize(static_cast<size_t>(size));
    m_count = std::min(m_count, size);
    // A particle hits at most once a frame, so the hit list never outgrows the pool.
    m_contacts.Reserve(static_cast<size_t>(size));
}

void ParticleSystem::MoveParticles(float dt) {
    const bool local = simulationSpace == SimulationSpace::Local;
    Matrix4x4 toWorld = Matrix4x4::identity, toLocal = Matrix4x4::identity;
    // The inverse is worked out only when something needs it; without gravity or collision,
    // identity is enough because the fall vector is zero.
    if (local && (gravityModifier != 0.0f || collision.enabled)) {
        toWorld = transform().localToWorldMatrix();
        toLocal = toWorld.inverse();
    }
    const Vector3 fall = Vector3::down * (kGravity * gravityModifier);
    // Local velocities need gravity in local axes, so that it still pulls down in the world when
    // the object is turned.
    const Vector3 gravity = local ? toLocal.MultiplyVector(fall) : fall;
    if (collision.enabled)
        m_collider.Begin(scene(), collision, local ? &toWorld : nullptr, local ? &toLocal : nullptr);

    // No step forward after a kill: the last particle has moved into slot i and needs its own
    // turn. With 3 live and slot 0 killed, slot 2 is copied to 0, the count becomes 2 and slot 0
    // is visited again.
    for (int i = 0; i < m_count;) {
        Particle &p = m_particles[static_cast<size_t>(i)];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.0f) {
            Kill(i);
            continue;
        }
        const Vector3 from = p.position;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        if (collision.enabled && !m_collider.Sweep(from, p, m_contacts)) {
            Kill(i);
            continue;
        }
        ++i;
    }
}

// The index must be below m_count. A reference to that slot names another particle or a dead one
// afterwards, so callers must not go on using it.
void ParticleSystem::Kill(int index) {
    // Order does not matter to anyone, so the last live particle fills the gap.
    m_particles[static_cast<size_t>(index)] = m_particles[static_cast<size_t>(m_count - 1)];
    --m_count;
}

void ParticleSystem::EmitNow(int count) {
    // Whatever does not fit is dropped, not saved for later: with 100 slots, 95 live and 30 due, 5
    // are emitted.
    count = std::min(count, static_cast<int>(m_particles.size()) - m_count);
    if (count <= 0) return;
    if (!m_emitter.Begin(shape, m_surface, m_mask.get())) {
        if (shape.type == ParticleShapeType::MeshSurface && !m_surface && !m_warnedNoSurface) {
            m_warnedNoSurface = true;
            Log::WarningOnce(DescribeForLog() + "|surface",
                             DescribeForLog() + ": the shape is MeshSurface but no surface source is set; nothing is emitted");
        }
        return;
    }
    const Matrix4x4 toWorld = transform().localToWorldMatrix();
    const bool local = simulationSpace == SimulationSpace::Local;
    Matrix4x4 toLocal = Matrix4x4::identity;
    // Spawn reads this matrix only for starts given in world space; for other starts the non-null
    // pointer just marks the system as local.
    if (local && shape.type == ParticleShapeType::MeshSurface) toLocal = toWorld.inverse();
    for (int i = 0; i < count; ++i) {
        ShapeEmitter::Start start;
        if (!m_emitter.Pick(start)) continue;  // masked out every time: this one is skipped
        m_particles[static_cast<size_t>(m_count++)] = Spawn(start, toWorld, local ? &toLocal : nullptr);
    }
}

Particle ParticleSystem::Spawn(const ShapeEmitter::Start &start, const Matrix4x4 &toWorld, const Matrix4x4 *toLocal) const {
    Vector3 position = start.position, direction = start.direction;
    // Converts only when the start and the simulation space differ. Directions are made unit
    // length again because scale would otherwise change the speed: an object scaled by 2 would
    // double it.
    if (!toLocal && !start.inWorld) {
        position = toWorld.MultiplyPoint3x4(position);
        direction = toWorld.MultiplyVector(direction).normalized();
    } else if (toLocal && start.inWorld) {
        position = toLocal->MultiplyPoint3x4(position);
        direction = toLocal->MultiplyVector(direction).normalized();
    }
    Particle p;
    p.position = position;
    // Speed, size and lifetime draw in this order; swapping them would change which random value
    // each one gets.
    p.velocity = direction * startSpeed.Pick();
    p.size = startSize.Pick();
    p.color = startColor;
    p.startLifetime = startLifetime.Pick();
    p.remainingLifetime = p.startLifetime;
    return p;
}

ARENA_DESCRIBED(ParticleSystem)

}  // namespace arena
