#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/geometry/Mesh.h"
#include "platform/graphics/Material.h"
#include "platform/particles/ParticleCollisionEvent.h"

#include <vector>

namespace arena {

class ParticleSystem;

/// On a particle system that reports collisions: where its particles strike an object with
/// ParticleCells, the nearest cell lights up (with `meshToCell` in `cellMaterial`, a little off its place
/// so a lit patch does not look like a grid) and its timer starts again.
class ParticlesShooter : public Component {
public:
    static constexpr float kJitter = 0.03f;  // units each way on each axis

    MeshHandle meshToCell;
    Material cellMaterial;
    std::vector<ParticleCollisionEvent> collisionEvents;  // one report's contacts, kept between reports
    Ref<ParticleSystem> particlesLauncher;                // the one on this object

    void Start() override;
    void OnParticleCollision(SceneObject &other) override;

    static void Describe(TypeInfo<ParticlesShooter> &t);
};

}  // namespace arena
