#include "items/hazards/ExplosionCollider.h"

#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/effects/EffectPool.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

#include <algorithm>

namespace arena {

namespace {

constexpr float kGrowthStep = 1.0f / 240.0f;  // s: the validator's integration step of the curve
constexpr size_t kOverlapCapacity = 128;       // colliders one blast reaches in a busy arena, with room

}  // namespace

void ExplosionCollider::OnCreate() {
    if (const SphereCollider *sphere = GetComponent<SphereCollider>()) m_startRadius = sphere->radius;
    m_startExplode = explode;
}

void ExplosionCollider::OnEnable() {
    sphereCollider = GetComponent<SphereCollider>();
    if (EffectPool::Keeps(gameObject())) {
        // A pooled blast shown again starts as the copy was made, wherever its last one ended.
        if (SphereCollider *sphere = sphereCollider.Get()) sphere->radius = m_startRadius;
        explode = m_startExplode;
    }
    if (SceneObject *shared = scene().FindWithTag("AudioSource")) audioSource = shared->GetComponent<AudioSource>();
    rb = GetComponent<RigidBody>();
    meshRenderer = GetComponent<MeshRenderer>();
    if (MeshRenderer *look = meshRenderer.Get()) look->SetEnabled(true);
    if (RigidBody *body = rb.Get()) body->isKinematic = false;
    time = 0.0f;
    if (explode) Explode();
}

void ExplosionCollider::OnCollision(const Collision &) {
    if (!explode && explodeOnImpact) Explode();
}

void ExplosionCollider::Explode() {
    if (MeshRenderer *look = meshRenderer.Get()) look->SetEnabled(false);
    if (RigidBody *body = rb.Get()) {
        // Kinematic at rest: the sphere grows where the blast began, it is not carried on by the body.
        body->SetVelocity(Vector3::zero);
        body->SetAngularVelocity(Vector3::zero);
        body->isKinematic = true;
    }
    explode = true;
    if (explosionParticles) EffectPool::Of(scene()).Spawn(scene(), explosionParticles, transform().position(), Quaternion::identity);
    if (AudioSource *source = audioSource.Get(); source && explosionSound) source->PlayOneShot(explosionSound);
}

void ExplosionCollider::Update() {
    if (!explode) return;
    time += Time::deltaTime;
    SphereCollider *sphere = sphereCollider.Get();
    if (!sphere) {
        Finish();
        return;
    }
    if (sphere->radius <= targetRadius) {
        const float speed = radiusSpeed.Evaluate(time) * speedMlp;
        // Past the curve's last key the speed is held; a curve that ends at or below 0 would leave an
        // invisible wall standing for good, so a stalled blast ends where it got to.
        const bool stalled = speed <= 0.0f && (radiusSpeed.empty() || time >= radiusSpeed.keys().back().time);
        if (!stalled) {
            sphere->radius += Time::deltaTime * speed;
            PushOverlapping(speed);
            return;
        }
    }
    Finish();
}

void ExplosionCollider::PushOverlapping(float frontSpeed) {
    if (frontSpeed <= 0.0f) return;
    const SphereCollider *sphere = sphereCollider.Get();
    if (!sphere) return;
    if (m_overlaps.capacity() < kOverlapCapacity) m_overlaps.reserve(kOverlapCapacity);
    if (m_pushed.capacity() < kOverlapCapacity) m_pushed.reserve(kOverlapCapacity);
    const Vector3 centre = transform().position();
    PhysicsWorld::Of(scene()).OverlapSphere(centre, sphere->radius, LayerMask::Everything(), m_overlaps);
    m_pushed.clear();
    const RigidBody *own = rb.Get();
    for (Collider *c : m_overlaps) {
        RigidBody *body = c ? c->attachedRigidbody() : nullptr;
        if (!body || body == own || body->isKinematic) continue;
        if (std::find(m_pushed.begin(), m_pushed.end(), body) != m_pushed.end()) continue;
        if (m_pushed.size() < kOverlapCapacity) m_pushed.push_back(body);
        Vector3 out = body->worldCenterOfMass() - centre;
        // Never down: the floor takes that part of the blast, and a limb driven at blast speed into it
        // would go through. A body right at the centre, or straight under it, goes up.
        out.y = std::max(out.y, 0.0f);
        out = out.sqrMagnitude() > 1e-8f ? out.normalized() : Vector3::up;
        const float along = Vector3::Dot(body->velocity(), out);
        if (along < frontSpeed) body->AddForce(out * (frontSpeed - along), ForceMode::VelocityChange);
    }
}

void ExplosionCollider::Finish() {
    if (SphereCollider *sphere = sphereCollider.Get()) sphere->radius = 0.0f;
    if (!destroyOnFinish) gameObject().SetActive(false);
    else if (!EffectPool::PutBack(gameObject())) scene().Destroy(gameObject());
}

bool ExplosionCollider::Reaches(const AnimationCurve &curve, float mlp, float startRadius, float target) {
    if (startRadius > target) return true;
    if (curve.empty()) return false;
    const float end = curve.keys().back().time;
    float r = startRadius;
    for (float t = 0.0f; t <= end; t += kGrowthStep) {
        r += kGrowthStep * curve.Evaluate(t) * mlp;
        if (r > target) return true;
    }
    return curve.Evaluate(end) * mlp > 0.0f;
}

void ExplosionCollider::Describe(TypeInfo<ExplosionCollider> &t) {
    t.Field("explode", &ExplosionCollider::explode)
        .Field("explodeOnImpact", &ExplosionCollider::explodeOnImpact)
        .Field("destroyOnFinish", &ExplosionCollider::destroyOnFinish)
        .Field("targetRadius", &ExplosionCollider::targetRadius)
        .Field("radiusSpeed", &ExplosionCollider::radiusSpeed)
        .Field("speedMlp", &ExplosionCollider::speedMlp)
        .Field("explosionParticles", &ExplosionCollider::explosionParticles)
        .Field("explosionSound", &ExplosionCollider::explosionSound)
        .Field("rb", &ExplosionCollider::rb)
        .Field("sphereCollider", &ExplosionCollider::sphereCollider)
        .Field("meshRenderer", &ExplosionCollider::meshRenderer)
        .Field("audioSource", &ExplosionCollider::audioSource)
        .Field("time", &ExplosionCollider::time)
        .Method("Explode", &ExplosionCollider::Explode)
        .Check([](const ExplosionCollider &self, ValidateContext &ctx) {
            const SphereCollider *sphere = self.gameObject().GetComponent<SphereCollider>();
            if (!sphere) ctx.Fault("sphereCollider", "needs a SphereCollider on its own object to grow");
            if (!self.gameObject().GetComponent<RigidBody>())
                ctx.Fault("rb", "needs a RigidBody on its own object, held still while the sphere grows");
            if (!(self.targetRadius > 0.0f)) ctx.Fault("targetRadius", "must be above 0 m");
            if (sphere && !Reaches(self.radiusSpeed, self.speedMlp, sphere->radius, self.targetRadius))
                ctx.Fault("radiusSpeed", "never grows the sphere to targetRadius; the blast would stop short");
        });
}

ARENA_DESCRIBED(ExplosionCollider)

}  // namespace arena
