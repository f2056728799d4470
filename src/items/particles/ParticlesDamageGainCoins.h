#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"

namespace arena {

/// On a particle system that reports collisions: the dummy bleeds coins and health as its particles
/// strike it. Every `particlesPerCoin` counted reports pay `gain_coins`; every `particlesPerHP` cost the
/// dummy `damage`. A report counts when it names one of the dummy's muscles while the dummy stands or
/// is held; the counters carry over for as long as the system lives.
class ParticlesDamageGainCoins : public Component {
public:
    int particlesPerCoin = 10;  // counted reports per payment
    int particlesPerHP = 10;    // counted reports per damage step
    int gain_coins = 1;         // coins a payment
    float damage = 1.0f;        // health a damage step
    int particlesCoin = 0;      // counted towards the next payment
    int particlesHP = 0;        // counted towards the next damage step

    void OnParticleCollision(SceneObject &other) override;

    static void Describe(TypeInfo<ParticlesDamageGainCoins> &t);
};

}  // namespace arena
