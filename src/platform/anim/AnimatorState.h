#pragma once

#include "platform/anim/AnimationClip.h"
#include "platform/data/TypeInfo.h"

#include <string>

namespace arena {

/// A named state of an Animator layer: the clip it plays and how fast. It loops when its clip does;
/// a state without a clip plays nothing, like "Empty".
struct AnimatorState {
    std::string name;          // "Idle"
    AnimationClipHandle clip;  // "dummy/idle" in scene data
    float speed = 1.0f;        // times the clip's own pace; negative plays backwards

    static void Describe(TypeInfo<AnimatorState> &t) {
        t.Field("name", &AnimatorState::name).Field("clip", &AnimatorState::clip).Field("speed", &AnimatorState::speed);
    }
};

}  // namespace arena
