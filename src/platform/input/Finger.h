#pragma once

#include "platform/math/Vector2.h"

namespace arena {

/// A press as gesture handlers and item messages receive it: where it is, where it was, how old it is.
struct Finger {
    int index = -1;                // finger id: 0 is the mouse, touches are 1..
    Vector2 screenPosition;        // px, origin bottom left
    Vector2 lastScreenPosition;    // px, at the end of the previous frame (the start on the first one)
    Vector2 startScreenPosition;   // px, where it went down
    float age = 0.0f;              // s since it went down
    bool isOverUi = false;         // went down on an interactable UI control
    bool canceled = false;         // only on release: the platform took the press away, it is no tap or swipe

    Vector2 ScreenDelta() const { return screenPosition - lastScreenPosition; }
    /// From where it went down to where it is now.
    Vector2 SwipeScreenDelta() const { return screenPosition - startScreenPosition; }
};

}  // namespace arena
