#pragma once

#include "platform/anim/AnimatorState.h"
#include "platform/anim/AnimatorTransition.h"
#include "platform/data/TypeInfoFwd.h"

#include <string>
#include <vector>

namespace arena {

/// One layer of an Animator: its states, the state it starts in and returns to, and its transitions.
/// A higher layer overrides the lower ones on the bones its current state animates, by `weight`.
struct AnimatorLayer {
    std::string name;                             // "Base", "Arms"
    float weight = 1.0f;                          // 0..1; the base layer always counts fully
    std::string defaultState;                     // "" = the first state (or "Empty" when there is none)
    std::vector<AnimatorState> states;            // "Empty" needs no entry: every layer has it
    std::vector<AnimatorTransition> transitions;  // checked in order; the first that holds is taken

    static void Describe(TypeInfo<AnimatorLayer> &t);
};

}  // namespace arena
