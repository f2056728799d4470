#include "items/sky/ParticleZap.h"

#include "interaction/StuffObject.h"
#include "items/sky/StrikeHit.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/particles/ParticleSystem.h"

namespace arena {

void ParticleZap::Update() {
    if (m_wait > 0.0f) m_wait -= Time::deltaTime;
}

void ParticleZap::OnParticleCollision(SceneObject &other) {
    if (m_wait > 0.0f) return;
    // The report reaches the object hit too; only the system's own side strikes.
    if (!GetComponent<ParticleSystem>() || &other == &gameObject()) return;
    const Vector3 from = transform().position(), at = other.transform().position();
    const Vector3 along = (at - from).sqrMagnitude() > 1e-8f ? (at - from).normalized() : Vector3(0.0f, -1.0f, 0.0f);
    if (!StrikeBodyPart(scene(), other, at, along * force, unpin, StuffObject::OfRoot(gameObject()), slide))
        return;
    ++strikes;
    m_wait = cooldown;
}

void ParticleZap::Describe(TypeInfo<ParticleZap> &t) {
    t.Field("cooldown", &ParticleZap::cooldown)
        .Field("force", &ParticleZap::force)
        .Field("unpin", &ParticleZap::unpin)
        .Field("slide", &ParticleZap::slide)
        .Field("strikes", &ParticleZap::strikes)
        .Check([](const ParticleZap &z, ValidateContext &ctx) {
            const ParticleSystem *ps = z.gameObject().GetComponent<ParticleSystem>();
            if (!ps) ctx.Fault("", "strikes with particles: needs a ParticleSystem on the same object");
            else if (!ps->collision.enabled || !ps->collision.sendCollisionMessages)
                ctx.Fault("", "the ParticleSystem must collide and send collision messages, or nothing is struck");
            if (z.cooldown < 0.0f) ctx.Fault("cooldown", "must not be negative");
        });
}

ARENA_DESCRIBED(ParticleZap)

}  // namespace arena
