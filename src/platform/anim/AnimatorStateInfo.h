#pragma once

#include <string_view>

namespace arena {

/// What an Animator layer is playing, as GetCurrentStateInfo reports it. `name` points into the
/// animator's own state list: read it before changing the animator's layers.
struct AnimatorStateInfo {
    std::string_view name;       // "Idle"; "Empty" for the state that plays nothing; "" for no layer
    float normalizedTime = 0.0f; // 1.0 per pass of the clip (looping states go on counting); 0 without a clip
    float length = 0.0f;         // seconds of one pass at the clip's own pace
    float speed = 1.0f;          // the state's speed
    bool loop = false;

    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

}  // namespace arena
