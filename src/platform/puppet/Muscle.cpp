#include "platform/puppet/Muscle.h"

#include "platform/data/TypeInfo.h"

namespace arena {

void Muscle::Describe(TypeInfo<Muscle> &t) {
    t.Field("name", &Muscle::name)
        .Field("rigidbody", &Muscle::rigidbody)
        .Field("joint", &Muscle::joint)
        .Field("target", &Muscle::target)
        .Field("props", &Muscle::props)
        .Field("pinWeight", &Muscle::pinWeight)
        .Field("muscleWeight", &Muscle::muscleWeight);
}

ARENA_DESCRIBED(Muscle)

}  // namespace arena
