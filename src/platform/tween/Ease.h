#pragma once

namespace arena {

/// The shape of a tween's progress over time: how far along the value is (0..1) at each point in time (0..1).
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuint,
    OutQuint,
    InOutQuint,
    OutBounce,
};

/// Progress of `ease` at time `t` (clamped to 0..1); exactly 0 at the start and exactly 1 at the end,
/// so a tween lands on its end value without rounding drift.
float Evaluate(Ease ease, float t);

}  // namespace arena
