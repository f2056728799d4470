#pragma once

#include "platform/data/TypeInfoFwd.h"

#include <string>

namespace arena {

/// A named bool an Animator's transitions test; game code sets it with Animator::SetBool.
struct AnimatorParameter {
    std::string name;    // "Walk"
    bool value = false;  // the value at start; SetBool changes it

    static void Describe(TypeInfo<AnimatorParameter> &t);
};

}  // namespace arena
