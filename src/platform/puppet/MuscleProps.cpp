#include "platform/puppet/MuscleProps.h"

#include "platform/data/TypeInfo.h"

namespace arena {

void MuscleProps::Describe(TypeInfo<MuscleProps> &t) {
    t.Field("group", &MuscleProps::group)
        .Field("pinWeight", &MuscleProps::pinWeight)
        .Field("muscleWeight", &MuscleProps::muscleWeight)
        .Field("mapPosition", &MuscleProps::mapPosition);
}

ARENA_DESCRIBED(MuscleProps)

}  // namespace arena
