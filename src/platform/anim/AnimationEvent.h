#pragma once

#include <string>

namespace arena {

/// A point in a clip that calls `method` on the animated object (SendMessage with `arg`) each time it is passed.
struct AnimationEvent {
    float time = 0.0f;   // seconds into the clip
    std::string method;  // message name, e.g. "AnimationMessage"
    std::string arg;     // handed to handlers taking const std::string&; "" when the file gives none
};

}  // namespace arena
