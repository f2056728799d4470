#include "interaction/SoftJointLimitSpring.h"

#include "platform/data/TypeInfo.h"

namespace arena {

void SoftJointLimitSpring::Describe(TypeInfo<SoftJointLimitSpring> &t) {
    t.Field("spring", &SoftJointLimitSpring::spring).Field("damper", &SoftJointLimitSpring::damper);
}

ARENA_DESCRIBED(SoftJointLimitSpring)

}  // namespace arena
