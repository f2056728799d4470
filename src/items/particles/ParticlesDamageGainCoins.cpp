#include "items/particles/ParticlesDamageGainCoins.h"

#include "dummy/Character.h"
#include "game/GameManager.h"
#include "impact/SceneLookups.h"
#include "interaction/GrabHandler.h"
#include "items/particles/ParticleChecks.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "platform/puppet/MuscleHitRelay.h"

namespace arena {

void ParticlesDamageGainCoins::OnParticleCollision(SceneObject &other) {
    if (!other.GetComponent<MuscleHitRelay>()) return;
    Character *dummy = FindSceneCharacter(scene());
    const bool grabbed = GrabHandler::instance && GrabHandler::instance->isGrabbed;
    const bool standing = !dummy || dummy->PuppetState() == PuppetBehaviour::State::Normal;
    if (!standing && !grabbed) return;

    ++particlesCoin;
    ++particlesHP;
    if (particlesCoin >= particlesPerCoin) {
        particlesCoin = 0;
        if (GameManager *game = GameManager::instance) {
            game->AddCoins(gain_coins);
            game->UpdateCurrencyLabels();
        }
    }
    if (particlesHP >= particlesPerHP) {
        particlesHP = 0;
        if (dummy) dummy->ApplyDamage(damage);
    }
}

void ParticlesDamageGainCoins::Describe(TypeInfo<ParticlesDamageGainCoins> &t) {
    t.Field("particlesPerCoin", &ParticlesDamageGainCoins::particlesPerCoin)
        .Field("particlesPerHP", &ParticlesDamageGainCoins::particlesPerHP)
        .Field("gain_coins", &ParticlesDamageGainCoins::gain_coins)
        .Field("damage", &ParticlesDamageGainCoins::damage)
        .Field("particlesCoin", &ParticlesDamageGainCoins::particlesCoin)
        .Field("particlesHP", &ParticlesDamageGainCoins::particlesHP)
        .Check([](const ParticlesDamageGainCoins &c, ValidateContext &ctx) {
            RequireReportingSystem(c.gameObject(), ctx);
            if (c.particlesPerCoin < 1) ctx.Fault("particlesPerCoin", "must be 1 or more");
            if (c.particlesPerHP < 1) ctx.Fault("particlesPerHP", "must be 1 or more");
        });
}

ARENA_DESCRIBED(ParticlesDamageGainCoins)

}  // namespace arena
