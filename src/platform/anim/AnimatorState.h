#pragma once

#include "platform/anim/AnimationClip.h"
#include "platform/data/TypeInfoFwd.h"

#include <string>

namespace arena {

/// A named state of an Animator layer: the clip it plays and how fast. It loops when its clip does;
/// a state without a clip plays nothing, like "Empty".
struct AnimatorState {
    std::string name;          // "Idle"
    AnimationClipHandle clip;  // "dummy/idle" in scene data
    float speed = 1.0f;        // times the clip's own pace; negative plays backwards

    static void Describe(TypeInfo<AnimatorState> &t);
};

}  // namespace arena
