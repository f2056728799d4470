#pragma once

namespace arena {

/// How long and how far a press may go and still be a tap, and how far it must go to be a swipe.
/// Distances are reference pixels (Input::ReferenceScale converts). Limits are inclusive.
struct GestureThresholds {
    static constexpr float kTapSeconds = 0.5f;         // s from down to up
    static constexpr float kTapDistance = 20.0f;       // reference px from the start
    static constexpr float kSwipeSeconds = 0.5f;       // s from down to up
    static constexpr float kSwipeDistance = 50.0f;     // reference px from the start
    static constexpr float kMultiTapSeconds = 0.5f;    // s from one tap's release to the next press
    static constexpr float kMultiTapDistance = 20.0f;  // reference px between the two
};

}  // namespace arena
