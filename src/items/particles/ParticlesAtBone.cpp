#include "items/particles/ParticlesAtBone.h"

#include "dummy/Character.h"
#include "impact/ClosestColliderPoint.h"
#include "impact/SceneLookups.h"
#include "items/particles/ParticleChecks.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider.h"

#include <algorithm>

namespace arena {

void ParticlesAtBone::Start() {
    mCharacter = FindSceneCharacter(scene());
    if (!particlesLauncher) particlesLauncher = GetComponent<ParticleSystem>();
    // A report holds at most one contact per live particle of the launcher.
    const ParticleSystem *launcher = particlesLauncher.Get();
    collisionEvents.reserve(static_cast<size_t>(std::max(launcher ? launcher->maxParticles : 0, 16)));
    particlesPool.clear();
    const SceneObject *proto = particlePrefab.prototype();
    if (!proto) return;
    const Transform &from = proto->transform();
    for (int i = 0; i < maxParticlesAttach; ++i) {
        SceneObject &copy = scene().Instantiate(particlePrefab, from.localPosition(), from.localRotation(), &transform());
        copy.SetActive(false);
        particlesPool.emplace_back(copy);
    }
    poolIndex = 0;
}

void ParticlesAtBone::OnParticleCollision(SceneObject &other) {
    if (particlesPool.empty()) return;
    Character *dummy = mCharacter.Get();
    ParticleSystem *launcher = particlesLauncher.Get();
    if (!dummy || !launcher) return;
    const auto bone = dummy->modelBonesDict.find(other.name);
    if (bone == dummy->modelBonesDict.end() || !bone->second) return;
    if (launcher->GetCollisionEvents(other, collisionEvents) == 0) return;

    poolIndex = std::clamp(poolIndex, 0, static_cast<int>(particlesPool.size()) - 1);
    SceneObject *entry = particlesPool[static_cast<size_t>(poolIndex)].Get();
    poolIndex = (poolIndex + 1) % static_cast<int>(particlesPool.size());
    if (!entry) return;
    entry->transform().SetPosition(collisionEvents.front().intersection);
    entry->transform().SetParent(bone->second, true);
    if (ClosestColliderPoint *follow = entry->GetComponent<ClosestColliderPoint>()) {
        follow->closestCollider = other.GetComponent<Collider>();
        follow->SetEnabled(true);
    }
    entry->SetActive(true);
}

void ParticlesAtBone::OnDestroy() {
    // Stuck entries hang from the dummy's bones, outside this object, so they would outlive it there.
    for (const Ref<SceneObject> &ref : particlesPool)
        if (SceneObject *entry = ref.Get(); entry && !entry->destroyPending()) scene().Destroy(*entry);
}

void ParticlesAtBone::Describe(TypeInfo<ParticlesAtBone> &t) {
    t.Field("maxParticlesAttach", &ParticlesAtBone::maxParticlesAttach, FieldRange{0, 1000})
        .Field("particlesLauncher", &ParticlesAtBone::particlesLauncher)
        .Field("particlePrefab", &ParticlesAtBone::particlePrefab)
        .Field("particlesPool", &ParticlesAtBone::particlesPool)
        .Field("poolIndex", &ParticlesAtBone::poolIndex)
        .Field("mCharacter", &ParticlesAtBone::mCharacter)
        .Check([](const ParticlesAtBone &c, ValidateContext &ctx) {
            RequireReportingSystem(c.gameObject(), ctx);
            if (!c.particlePrefab) {
                ctx.Fault("particlePrefab", "name the template that sticks where a particle strikes");
            } else if (const SceneObject *proto = c.particlePrefab.prototype();
                       !proto->GetComponent<ClosestColliderPoint>()) {
                ctx.Fault("particlePrefab", "the sticking template \"" + c.particlePrefab.name +
                                                "\" needs a ClosestColliderPoint to keep it on the body part");
            }
            if (c.maxParticlesAttach < 1) ctx.Fault("maxParticlesAttach", "the ring needs at least one copy");
        });
}

ARENA_DESCRIBED(ParticlesAtBone)

}  // namespace arena
