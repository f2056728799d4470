#include "items/particles/ParticlesAttachPuppet.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneWalk.h"
#include "platform/data/TypeInfo.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/particles/ParticleSystem.h"

#include <string>

namespace arena {

void ParticlesAttachPuppet::Start() {
    SceneObject &self = gameObject();
    ParticleSystem *system = self.GetComponentInChildren<ParticleSystem>();
    std::string name = self.name;
    // Only a copy carries the suffix; an effect placed in a scene keeps its whole name.
    if (name.size() > kCopySuffix.size() && name.ends_with(kCopySuffix)) name.resize(name.size() - kCopySuffix.size());

    if (replaceParticles) {
        SceneObject *earlier = nullptr;
        SceneWalk::Visit(scene(), {.inactive = false}, [&](SceneObject &o) {
            if (&o != &self && !o.destroyPending() && o.name == name) earlier = &o;
            return earlier == nullptr;
        });
        if (earlier) {
            if (system) {
                system->startDelay = 0.0f;
                // It has already begun waiting out the template's delay; start again without it.
                system->Stop();
                system->Play();
            }
            scene().Destroy(*earlier);
        }
    }
    self.name = name;

    SceneObject *skin = scene().FindWithTag("DummyMesh");
    SkinnedMeshRenderer *mesh = skin ? skin->GetComponent<SkinnedMeshRenderer>() : nullptr;
    if (system && mesh) system->SetSurfaceSource(mesh);
    else if (system) Log::WarningOnce("ParticlesAttachPuppet|skin", DescribeForLog() + ": no dummy skin (tag DummyMesh) to emit from");
}

void ParticlesAttachPuppet::Describe(TypeInfo<ParticlesAttachPuppet> &t) {
    t.Field("replaceParticles", &ParticlesAttachPuppet::replaceParticles)
        .Field("destroyOnMtachFinish", &ParticlesAttachPuppet::destroyOnMtachFinish)
        .Unused("no copy reads it")
        .Check([](const ParticlesAttachPuppet &c, ValidateContext &ctx) {
            if (!c.gameObject().GetComponentInChildren<ParticleSystem>(true))
                ctx.Fault("", "needs a ParticleSystem on its object or below: it is the effect moved onto the dummy's skin");
        });
}

ARENA_DESCRIBED(ParticlesAttachPuppet)

}  // namespace arena
