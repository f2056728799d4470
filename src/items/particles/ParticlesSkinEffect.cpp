#include "items/particles/ParticlesSkinEffect.h"

#include "items/particles/ParticleChecks.h"
#include "items/particles/ParticlesAttachPuppet.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/puppet/MuscleHitRelay.h"

namespace arena {

ParticleSystem *ParticlesSkinEffect::liveSystem() const {
    SceneObject *copy = live.Get();
    return copy && !copy->destroyPending() ? copy->GetComponentInChildren<ParticleSystem>() : nullptr;
}

void ParticlesSkinEffect::OnParticleCollision(SceneObject &other) {
    if (!other.GetComponent<MuscleHitRelay>() || !effect) return;
    sinceHit = 0.0f;
    if (ParticleSystem *system = liveSystem()) {
        system->Play();
        return;
    }
    SceneObject *skin = scene().FindWithTag("DummyMesh");
    SkinnedMeshRenderer *mesh = skin ? skin->GetComponent<SkinnedMeshRenderer>() : nullptr;
    if (!mesh) return;
    m_skin = *mesh;
    live = scene().Instantiate(effect);
}

void ParticlesSkinEffect::Update() {
    ParticleSystem *system = liveSystem();
    if (!system) return;
    // A dummy put back after leaving the arena is a new copy: the old skin is going, and a system
    // still pointing at it would emit from freed memory.
    if (!m_skin) {
        DropCopy();
        return;
    }
    sinceHit += Time::deltaTime;
    if (sinceHit > holdTime && system->isEmitting()) system->Stop();
}

void ParticlesSkinEffect::DropCopy() {
    if (ParticleSystem *system = liveSystem()) {
        system->SetSurfaceSource(nullptr);
        system->Stop(true);
    }
    if (SceneObject *copy = live.Get(); copy && !copy->destroyPending()) scene().Destroy(*copy);
    live = {};
}

// The copy stands at the scene's root, not under this object.
void ParticlesSkinEffect::OnDestroy() { DropCopy(); }

void ParticlesSkinEffect::Describe(TypeInfo<ParticlesSkinEffect> &t) {
    t.Field("effect", &ParticlesSkinEffect::effect)
        .Field("holdTime", &ParticlesSkinEffect::holdTime)
        .Field("sinceHit", &ParticlesSkinEffect::sinceHit)
        .Field("live", &ParticlesSkinEffect::live)
        .Check([](const ParticlesSkinEffect &c, ValidateContext &ctx) {
            RequireReportingSystem(c.gameObject(), ctx);
            if (c.holdTime < 0.0f) ctx.Fault("holdTime", "must not be negative");
            const SceneObject *proto = c.effect.prototype();
            if (!proto)
                ctx.Fault("effect", "name the effect template that burns on the dummy's skin");
            else if (!proto->GetComponent<ParticlesAttachPuppet>())
                ctx.Fault("effect", "the effect \"" + c.effect.name +
                                        "\" needs a ParticlesAttachPuppet to emit from the dummy's skin");
        });
}

ARENA_DESCRIBED(ParticlesSkinEffect)

}  // namespace arena
