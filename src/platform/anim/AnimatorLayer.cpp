#include "platform/anim/AnimatorLayer.h"

#include "platform/data/TypeInfo.h"

namespace arena {

void AnimatorLayer::Describe(TypeInfo<AnimatorLayer> &t) {
    t.Field("name", &AnimatorLayer::name)
        .Field("weight", &AnimatorLayer::weight)
        .Field("defaultState", &AnimatorLayer::defaultState)
        .Field("states", &AnimatorLayer::states)
        .Field("transitions", &AnimatorLayer::transitions);
}

ARENA_DESCRIBED(AnimatorLayer)

}  // namespace arena
