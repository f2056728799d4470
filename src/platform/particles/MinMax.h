#pragma once


namespace arena {

/// A start value that is either constant or picked at random between two ends for each particle.
/// Scene data writes a constant as a number and a range as [min, max] (or { "min": a, "max": b }).
struct MinMax {
    float min = 0.0f;
    float max = 0.0f;

    constexpr MinMax() = default;
    constexpr MinMax(float constant) : min(constant), max(constant) {}  // a bare number, as data writes it
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}

    constexpr bool constant() const { return min == max; }
    /// The constant, or a fresh random value between the ends (both included).
    float Pick() const;
};


}  // namespace arena
