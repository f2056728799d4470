#include "items/cannons/BlastParticlesHit.h"

#include "dummy/Character.h"
#include "game/GameManager.h"
#include "impact/SceneLookups.h"
#include "interaction/StuffObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/MuscleHitRelay.h"

#include <algorithm>

namespace arena {

void BlastParticlesHit::Start() {
    particles = GetComponent<ParticleSystem>();
    mStuffObject = StuffObject::OfRoot(gameObject());
    // The most hits one object can take in a frame: one per live particle.
    if (const ParticleSystem *ps = particles.Get()) m_events.reserve(static_cast<size_t>(std::max(ps->maxParticles, 0)));
}

void BlastParticlesHit::OnParticleCollision(SceneObject &other) {
    const ParticleSystem *ps = particles.Get();
    if (!ps || !enabled()) return;
    const int hits = ps->GetCollisionEvents(other, m_events);
    if (hits <= 0) return;

    Vector3 along, at;
    for (const ParticleCollisionEvent &e : m_events) {
        along += e.velocity.normalized();
        at += e.intersection;
    }
    at /= static_cast<float>(hits);
    Vector3 impulse = along * pushPerHit;
    if (impulse.magnitude() > maxPushPerFrame) impulse = impulse.normalized() * maxPushPerFrame;

    if (MuscleHitRelay *muscle = other.GetComponent<MuscleHitRelay>()) {
        muscle->Hit(std::min(1.0f, unpinPerHit * static_cast<float>(hits)), impulse, at);
    } else if (RigidBody *body = other.GetComponent<RigidBody>(); body && !body->isKinematic) {
        body->AddForceAtPosition(impulse, at, ForceMode::Impulse);
    }

    if (other.layer != kDummyLayer) return;
    GameManager *game = GameManager::instance;
    Character *character = FindSceneCharacter(scene());
    if (!game || !character || game->state == GameState::menu) return;
    hitCount += hits;
    const int every = std::max(hitsPerDamage, 1);
    const StuffObject *item = mStuffObject.Get();
    while (hitCount >= every) {
        hitCount -= every;
        character->SetHealth(character->health() - (item ? item->damage : default_damage));
        game->AddCoins(item ? item->gain_coins : default_gain_coins);
    }
    game->UpdateCurrencyLabels();
}

void BlastParticlesHit::Describe(TypeInfo<BlastParticlesHit> &t) {
    t.Field("pushPerHit", &BlastParticlesHit::pushPerHit)
        .Field("maxPushPerFrame", &BlastParticlesHit::maxPushPerFrame)
        .Field("unpinPerHit", &BlastParticlesHit::unpinPerHit)
        .Field("hitsPerDamage", &BlastParticlesHit::hitsPerDamage)
        .Field("default_damage", &BlastParticlesHit::default_damage)
        .Field("default_gain_coins", &BlastParticlesHit::default_gain_coins)
        .Field("hitCount", &BlastParticlesHit::hitCount)
        .Field("particles", &BlastParticlesHit::particles)
        .Field("mStuffObject", &BlastParticlesHit::mStuffObject)
        .Check([](const BlastParticlesHit &self, ValidateContext &ctx) {
            if (self.hitsPerDamage < 1) ctx.Fault("hitsPerDamage", "must be at least 1");
            if (!self.gameObject().GetComponent<ParticleSystem>())
                ctx.Fault("particles", "sits on an object without a ParticleSystem; nothing would ever report a hit to it");
        });
}

ARENA_DESCRIBED(BlastParticlesHit)

}  // namespace arena
