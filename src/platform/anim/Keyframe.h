#pragma once

namespace arena {

/// One key of an AnimationCurve: a value at a time and the slopes the curve leaves and enters it with.
struct Keyframe {
    /// Linear keys join their neighbours with straight lines (their tangents are the slopes to them);
    /// smooth keys use their own tangents, and the curve through them is a cubic Hermite.
    enum class Mode { Linear, Smooth };

    float time = 0.0f;        // seconds (or any unit the curve's user chooses)
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving from the previous key, value per time unit
    float outTangent = 0.0f;  // slope leaving toward the next key
    Mode mode = Mode::Linear;

    constexpr Keyframe() = default;
    /// A linear key.
    constexpr Keyframe(float t, float v) : time(t), value(v) {}
    /// A smooth key with the given slopes.
    constexpr Keyframe(float t, float v, float in, float out)
        : time(t), value(v), inTangent(in), outTangent(out), mode(Mode::Smooth) {}
};

}  // namespace arena
