#pragma once

#include "platform/data/TypeInfo.h"

namespace arena {

/// How a joint's soft linear limit gives: a spring and a damper at the stop.
struct SoftJointLimitSpring {
    float spring = 0.0f;  // N/m
    float damper = 0.0f;  // N·s/m

    static void Describe(TypeInfo<SoftJointLimitSpring> &t) {
        t.Field("spring", &SoftJointLimitSpring::spring).Field("damper", &SoftJointLimitSpring::damper);
    }
};

}  // namespace arena
