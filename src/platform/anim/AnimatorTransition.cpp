#include "platform/anim/AnimatorTransition.h"

#include "platform/data/TypeInfo.h"

namespace arena {

void AnimatorTransition::Describe(TypeInfo<AnimatorTransition> &t) {
    t.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("parameter", &AnimatorTransition::parameter)
        .Field("value", &AnimatorTransition::value)
        .Field("duration", &AnimatorTransition::duration);
}

ARENA_DESCRIBED(AnimatorTransition)

}  // namespace arena
