#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/particles/ParticleCollisionEvent.h"

#include <vector>

namespace arena {

class ParticleSystem;
class StuffObject;

/// What a blast of particles does to what it hits, on the particle system's object: each frame every
/// body it hits is pushed along the particles that hit it, the dummy's body parts are knocked loose by
/// them, and every `hitsPerDamage` particle hits on the dummy cost it the item's damage and pay the
/// item's coins (the defaults without item settings).
class BlastParticlesHit : public Component {
public:
    static constexpr int kDummyLayer = 8;

    float pushPerHit = 0.4f;      // N·s of impulse per particle hit, along the particle's flight
    float maxPushPerFrame = 6.0f; // N·s on one body in one frame, however many particles hit it
    float unpinPerHit = 0.05f;    // pin weight a body part loses per particle hit
    int hitsPerDamage = 12;       // particle hits on the dummy for one damage step; at least 1
    float default_damage = 1.0f;
    int default_gain_coins = 1;
    int hitCount = 0;             // particle hits on the dummy towards the next damage step
    Ref<ParticleSystem> particles;   // found on the object at start
    Ref<StuffObject> mStuffObject;   // the item's settings on the root; may be absent

    void Start() override;
    void OnParticleCollision(SceneObject &other) override;

    static void Describe(TypeInfo<BlastParticlesHit> &t);

private:
    std::vector<ParticleCollisionEvent> m_events;  // this frame's hits on one object; capacity kept
};

}  // namespace arena
