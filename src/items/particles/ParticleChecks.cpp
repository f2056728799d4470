#include "items/particles/ParticleChecks.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "platform/particles/ParticleSystem.h"

namespace arena {

void RequireReportingSystem(const SceneObject &object, ValidateContext &ctx, const char *field) {
    const ParticleSystem *system = object.GetComponent<ParticleSystem>();
    if (!system) {
        ctx.Fault(field, "needs a ParticleSystem on the same object: its collision reports are what it acts on");
        return;
    }
    if (!system->collision.enabled || !system->collision.sendCollisionMessages)
        ctx.Fault(field, "the ParticleSystem beside it sends no collision reports: set collision.enabled and "
                         "collision.sendCollisionMessages");
}

}  // namespace arena
