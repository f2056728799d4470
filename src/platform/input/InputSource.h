#pragma once

#include "platform/input/KeyCode.h"

#include <string_view>

namespace arena {

/// Where input comes from: the app turns window events into these calls, headless scripts call them
/// directly. Each call waits for the start of the next frame and is applied there in the order made,
/// so a press and release fed between two frames still count as both.
/// Fingers: the mouse is 0, touch-screen fingers 1..; positions are px with the origin bottom left.
class InputSource {
public:
    static void SetScreenSize(int width, int height);  // px
    static void PointerDown(int fingerId, float x, float y);
    static void PointerMove(int fingerId, float x, float y);
    static void PointerUp(int fingerId, float x, float y);
    /// The platform took the finger away (a system gesture, the window lost focus): it is released,
    /// but as no tap or swipe.
    static void PointerCancel(int fingerId);
    static void Key(KeyCode key, bool down);
    /// Drives a virtual axis (the on-screen stick writes Horizontal and Vertical); 0 hands it back to the keys.
    static void SetAxisOverride(std::string_view axis, float value);  // -1..1
    /// Forgets all presses, overrides and waiting events: a fresh start for a new run or a test.
    static void Reset();
};

}  // namespace arena
