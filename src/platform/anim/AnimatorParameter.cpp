#include "platform/anim/AnimatorParameter.h"

#include "platform/data/TypeInfo.h"

namespace arena {

void AnimatorParameter::Describe(TypeInfo<AnimatorParameter> &t) {
    t.Field("name", &AnimatorParameter::name).Field("value", &AnimatorParameter::value);
}

ARENA_DESCRIBED(AnimatorParameter)

}  // namespace arena
