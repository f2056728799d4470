#pragma once

#include "platform/math/Vector2.h"

namespace arena {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger as polling code sees it this frame (Input::GetTouch). The mouse button is finger 0.
struct Touch {
    int fingerId = -1;
    Vector2 position;       // px, origin bottom left
    Vector2 deltaPosition;  // px moved since the previous frame; zero on Began
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 0;       // 1 for a fresh press, 2 for a double tap on the same spot, ...
};

}  // namespace arena
