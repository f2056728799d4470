#pragma once

#include "platform/data/TypeInfoFwd.h"

#include <string>

namespace arena {

/// Leaves state `from` for state `to` with a cross-fade once the bool `parameter` equals `value`.
/// Checked every frame while the layer is not already fading; `from` "Any" means every state but `to`.
struct AnimatorTransition {
    std::string from;         // state name, or "Any"
    std::string to;           // state name, or "Empty"
    std::string parameter;    // a bool of the animator's parameters
    bool value = true;
    float duration = 0.15f;   // seconds of cross-fade

    static void Describe(TypeInfo<AnimatorTransition> &t);
};

}  // namespace arena
