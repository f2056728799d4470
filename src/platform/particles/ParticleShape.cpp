#include "platform/particles/ParticleShape.h"

#include "platform/data/TypeInfo.h"

namespace arena {

void ParticleShape::Describe(TypeInfo<ParticleShape> &t) {
    t.Field("type", &ParticleShape::type)
        .Field("angle", &ParticleShape::angle)
        .Field("radius", &ParticleShape::radius)
        .Field("emitFromBase", &ParticleShape::emitFromBase)
        .Field("emitFromShell", &ParticleShape::emitFromShell)
        .Field("maskChannel", &ParticleShape::maskChannel);
}

ARENA_DESCRIBED(ParticleShape)

}  // namespace arena
