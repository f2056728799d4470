#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector3.h"

namespace arena {

/// On a particle system that reports collisions: each report naming a dummy muscle hits that muscle,
/// loosening its pin; with `slideOnCollisions`, the report after every `slideEvery` also slides the
/// dummy along `forceDir` (the first slide comes with report slideEvery + 1).
class ParticlesUnpin : public Component {
public:
    float unpin = 5.0f;              // unpin amount of each muscle hit
    Vector3 forceDir;                // force of each muscle hit, and the slide's direction
    bool slideOnCollisions = false;
    int slideEvery = 10;             // reports between slides
    float xMlp = 1.0f;               // sideways slide multiplier
    float zMlp = 1.0f;               // forward slide multiplier
    int count = 0;                   // reports counted towards the next slide

    void OnParticleCollision(SceneObject &other) override;

    static void Describe(TypeInfo<ParticlesUnpin> &t);
};

}  // namespace arena
