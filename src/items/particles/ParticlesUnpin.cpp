#include "items/particles/ParticlesUnpin.h"

#include "dummy/Character.h"
#include "impact/SceneLookups.h"
#include "items/particles/ParticleChecks.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/puppet/MuscleHitRelay.h"

namespace arena {

void ParticlesUnpin::OnParticleCollision(SceneObject &other) {
    MuscleHitRelay *muscle = other.GetComponent<MuscleHitRelay>();
    if (!muscle) return;
    muscle->Hit(unpin, forceDir, Vector3::zero);
    if (!slideOnCollisions) return;
    if (count >= slideEvery) {
        count = 0;
        if (Character *dummy = FindSceneCharacter(scene()))
            dummy->SlideOnHit(other.transform().position(), forceDir, xMlp, zMlp);
    }
    ++count;
}

void ParticlesUnpin::Describe(TypeInfo<ParticlesUnpin> &t) {
    t.Field("unpin", &ParticlesUnpin::unpin)
        .Field("forceDir", &ParticlesUnpin::forceDir)
        .Field("slideOnCollisions", &ParticlesUnpin::slideOnCollisions)
        .Field("slideEvery", &ParticlesUnpin::slideEvery)
        .Field("xMlp", &ParticlesUnpin::xMlp)
        .Field("zMlp", &ParticlesUnpin::zMlp)
        .Field("count", &ParticlesUnpin::count)
        .Check([](const ParticlesUnpin &c, ValidateContext &ctx) {
            RequireReportingSystem(c.gameObject(), ctx);
            if (c.slideOnCollisions && c.slideEvery < 0) ctx.Fault("slideEvery", "must not be negative");
        });
}

ARENA_DESCRIBED(ParticlesUnpin)

}  // namespace arena
