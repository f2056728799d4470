#include "platform/particles/ParticleBurst.h"

#include "platform/data/TypeInfo.h"

namespace arena {

void ParticleBurst::Describe(TypeInfo<ParticleBurst> &t) {
    t.Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count, FieldRange{0, 100000})
        .Field("cycles", &ParticleBurst::cycles)
        .Field("interval", &ParticleBurst::interval);
}

ARENA_DESCRIBED(ParticleBurst)

}  // namespace arena
