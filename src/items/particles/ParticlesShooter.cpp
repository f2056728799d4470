#include "items/particles/ParticlesShooter.h"

#include "impact/DisableTimer.h"
#include "items/particles/ParticleCells.h"
#include "items/particles/ParticleChecks.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/MeshField.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/particles/ParticleSystem.h"

#include <algorithm>

namespace arena {

void ParticlesShooter::Start() {
    particlesLauncher = GetComponent<ParticleSystem>();
    const ParticleSystem *launcher = particlesLauncher.Get();
    collisionEvents.reserve(static_cast<size_t>(std::max(launcher ? launcher->maxParticles : 0, 16)));
}

void ParticlesShooter::OnParticleCollision(SceneObject &other) {
    ParticleSystem *launcher = particlesLauncher.Get();
    if (!launcher) return;
    if (launcher->GetCollisionEvents(other, collisionEvents) == 0) return;
    ParticleCells *target = other.GetComponent<ParticleCells>();
    if (!target) return;
    ParticleCell *cell = target->GetClosestCell(collisionEvents.front().intersection);
    Transform *t = cell ? cell->cellTransform.Get() : nullptr;
    if (!t) return;
    // Three draws in this order, so a seeded run lights the same spots.
    const float dx = Random::Range(-kJitter, kJitter);
    const float dy = Random::Range(-kJitter, kJitter);
    const float dz = Random::Range(-kJitter, kJitter);
    t->SetLocalPosition(cell->initLocPos + Vector3(dx, dy, dz));
    SceneObject &object = t->gameObject();
    MeshRenderer *renderer = object.GetComponent<MeshRenderer>();
    if (!renderer) renderer = &object.AddComponent<MeshRenderer>();
    renderer->mesh = meshToCell;
    renderer->material = cellMaterial;
    object.SetActive(true);
    if (DisableTimer *timer = cell->disableTimer.Get()) timer->ReseTimer();
}

void ParticlesShooter::Describe(TypeInfo<ParticlesShooter> &t) {
    t.Field("meshToCell", &ParticlesShooter::meshToCell)
        .Field("cellMaterial", &ParticlesShooter::cellMaterial)
        .Field("particlesLauncher", &ParticlesShooter::particlesLauncher)
        .Check([](const ParticlesShooter &c, ValidateContext &ctx) {
            RequireReportingSystem(c.gameObject(), ctx);
            if (!c.meshToCell) ctx.Fault("meshToCell", "name the mesh a lit cell shows");
        });
}

ARENA_DESCRIBED(ParticlesShooter)

}  // namespace arena
