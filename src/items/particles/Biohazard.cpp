#include "items/particles/Biohazard.h"

#include "items/particles/ParticlesBoneMask.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "platform/particles/ParticleSystem.h"

#include <string_view>

namespace arena {

void Biohazard::Start() {
    particlesBoneMasks.clear();
    for (ParticlesBoneMask *mask : scene().FindObjectsOfType<ParticlesBoneMask>()) particlesBoneMasks.emplace_back(*mask);
    for (const Ref<ParticlesBoneMask> &ref : particlesBoneMasks) {
        ParticlesBoneMask *mask = ref.Get();
        if (!mask) continue;
        for (const Ref<ParticleSystem> &bone : particleBones) {
            const ParticleSystem *system = bone.Get();
            if (!system) continue;
            const std::string_view name = system->gameObject().name;
            if (name.size() < kPrefix || name.substr(kPrefix) != mask->gameObject().name) continue;
            mask->particles = bone;
            // A mask left enabled by an earlier copy of the hazard must still move to this copy's effect.
            if (mask->enabled()) mask->AttachToSkin();
            else mask->SetEnabled(true);
        }
    }
}

void Biohazard::Describe(TypeInfo<Biohazard> &t) {
    t.Field("particlesBoneMasks", &Biohazard::particlesBoneMasks)
        .Field("particleBones", &Biohazard::particleBones)
        .Check([](const Biohazard &c, ValidateContext &ctx) {
            for (size_t i = 0; i < c.particleBones.size(); ++i) {
                const ParticleSystem *system = c.particleBones[i].Get();
                if (system && system->gameObject().name.size() <= kPrefix)
                    ctx.Fault("particleBones[" + std::to_string(i) + "]",
                              "\"" + system->gameObject().name + "\" is too short: name it with two characters "
                              "and then the body part's name");
            }
            if (c.particleBones.empty()) ctx.Fault("particleBones", "list the effects of the body parts");
        });
}

ARENA_DESCRIBED(Biohazard)

}  // namespace arena
