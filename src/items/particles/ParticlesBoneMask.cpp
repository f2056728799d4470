#include "items/particles/ParticlesBoneMask.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/math/Mathf.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/graphics/TextureField.h"

namespace arena {

void ParticlesBoneMask::OnEnable() { AttachToSkin(); }

void ParticlesBoneMask::AttachToSkin() {
    ParticleSystem *system = particles.Get();
    if (!system) return;
    SceneObject *skin = scene().FindWithTag("DummyMesh");
    SkinnedMeshRenderer *mesh = skin ? skin->GetComponent<SkinnedMeshRenderer>() : nullptr;
    if (!mesh) {
        Log::WarningOnce("ParticlesBoneMask|skin", DescribeForLog() + ": no object tagged DummyMesh with a "
                                                   "SkinnedMeshRenderer to emit from");
        return;
    }
    system->SetSurfaceSource(mesh);
    system->SetSurfaceMask(texBoneMask);
}

void ParticlesBoneMask::OnParticleCollision(SceneObject &) { ++collCounter; }

void ParticlesBoneMask::Update() {
    ParticleSystem *system = particles.Get();
    if (!system) return;
    ratioTimer += Time::deltaTime;
    if (ratioTimer <= kWindow) return;
    ratio = multiplier * kPerCollision * static_cast<float>(collCounter);
    system->rateOverTime = Mathf::Clamp(ratio, 0.0f, static_cast<float>(maxRatio));
    ratioTimer = 0.0f;
    collCounter = 0;
}

void ParticlesBoneMask::Describe(TypeInfo<ParticlesBoneMask> &t) {
    t.Field("maxRatio", &ParticlesBoneMask::maxRatio)
        .Field("multiplier", &ParticlesBoneMask::multiplier)
        .Field("texBoneMask", &ParticlesBoneMask::texBoneMask)
        .Field("particles", &ParticlesBoneMask::particles)
        .Field("ratio", &ParticlesBoneMask::ratio)
        .Field("ratioTimer", &ParticlesBoneMask::ratioTimer)
        .Field("collCounter", &ParticlesBoneMask::collCounter)
        .Check([](const ParticlesBoneMask &c, ValidateContext &ctx) {
            if (c.maxRatio < 0) ctx.Fault("maxRatio", "must not be negative");
            if (c.multiplier < 0.0f) ctx.Fault("multiplier", "must not be negative");
            if (!c.texBoneMask) ctx.Fault("texBoneMask", "name the mask of this body part's area of the skin");
        });
}

ARENA_DESCRIBED(ParticlesBoneMask)

}  // namespace arena
