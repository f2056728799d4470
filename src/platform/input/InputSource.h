#pragma once

#include "platform/input/KeyCode.h"

#include <functional>
#include <string>
#include <string_view>

namespace arena {

/// Where input comes from: the app turns window events into these calls, headless scripts call them
/// directly. Each call waits for the start of the next frame and is applied there in the order made,
/// so a press and release fed between two frames still count as both.
/// Fingers: the mouse is 0, touch-screen fingers 1..; positions are px with the origin bottom left.
class InputSource {
public:
    /// One call made to the source, as a recording keeps it.
    struct Event {
        enum class Kind { ScreenSize, Down, Move, Up, Cancel, Key, Axis };
        Kind kind = Kind::Down;
        int id = 0;        // finger, key (a KeyCode) or width
        int extra = 0;     // key down (0/1) or height
        float x = 0.0f;    // px; the axis value for Axis
        float y = 0.0f;    // px
        std::string axis;  // Axis only
    };
    /// Sees every call before it reaches the game; returning false holds the call back (a replay owns
    /// the input and the live window's events must not reach the game).
    using Tap = std::function<bool(const Event &)>;

    static void SetScreenSize(int width, int height);  // px
    static void PointerDown(int fingerId, float x, float y);
    static void PointerMove(int fingerId, float x, float y);
    static void PointerUp(int fingerId, float x, float y);
    /// The platform took the finger away (a system gesture, the window lost focus): it is released,
    /// but as no tap or swipe.
    static void PointerCancel(int fingerId);
    static void Key(KeyCode key, bool down);
    /// Drives a virtual axis; 0 hands it back to the keys.
    static void SetAxisOverride(std::string_view axis, float value);  // -1..1
    /// Forgets all presses, overrides and waiting events: a fresh start for a new run or a test.
    /// The tap stays.
    static void Reset();

    /// At most one tap at a time; an empty one removes it.
    static void SetTap(Tap tap);
    /// Queues `event` past the tap: how a replay hands the game what was recorded.
    static void Deliver(const Event &event);
};

}  // namespace arena
