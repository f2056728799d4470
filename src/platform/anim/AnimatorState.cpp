#include "platform/anim/AnimatorState.h"

#include "platform/anim/AnimationClipField.h"
#include "platform/data/TypeInfo.h"

namespace arena {

void AnimatorState::Describe(TypeInfo<AnimatorState> &t) {
    t.Field("name", &AnimatorState::name).Field("clip", &AnimatorState::clip).Field("speed", &AnimatorState::speed);
}

ARENA_DESCRIBED(AnimatorState)

}  // namespace arena
