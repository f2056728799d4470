#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/particles/ParticleCollisionEvent.h"

#include <vector>

namespace arena {

class Character;
class ParticleSystem;

/// On a particle system that reports collisions: where its particles strike a body part of the dummy, a
/// copy of `particlePrefab` sticks to the bone of that name and rides along with it. The copies are a
/// ring made whole at start: once all are in use, the oldest moves to the newest hit. They belong to
/// this behaviour and go when it does, wherever they stick.
class ParticlesAtBone : public Component {
public:
    int maxParticlesAttach = 100;                            // copies in the ring
    Ref<ParticleSystem> particlesLauncher;                   // whose contacts are read; empty: the one beside it
    Template particlePrefab;                                 // inactive; carries a ClosestColliderPoint
    std::vector<ParticleCollisionEvent> collisionEvents;     // one report's contacts, kept between reports
    std::vector<Ref<SceneObject>> particlesPool;
    int poolIndex = 0;                                       // next entry to use
    Ref<Character> mCharacter;

    void Start() override;
    void OnParticleCollision(SceneObject &other) override;
    void OnDestroy() override;

    static void Describe(TypeInfo<ParticlesAtBone> &t);
};

}  // namespace arena
