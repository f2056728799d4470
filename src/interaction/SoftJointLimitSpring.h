#pragma once

#include "platform/data/TypeInfoFwd.h"

namespace arena {

/// How a joint's soft linear limit gives: a spring and a damper at the stop.
struct SoftJointLimitSpring {
    float spring = 0.0f;  // N/m
    float damper = 0.0f;  // N·s/m

    static void Describe(TypeInfo<SoftJointLimitSpring> &t);
};

}  // namespace arena
