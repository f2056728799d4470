#pragma once

namespace arena {

/// Frame time, as the frame loop sets it. There is no time scale.
struct Time {
    static inline float deltaTime = 0.0f;       // seconds of the current frame
    static inline float fixedDeltaTime = 0.02f; // seconds of one physics step
    static inline double timeAsDouble = 0.0;    // game time since the scene started, seconds
    static inline float time = 0.0f;            // the same, as a float
    static inline long long frameCount = 0;     // frames completed since the scene started

    static void Reset() {
        deltaTime = 0.0f;
        timeAsDouble = 0.0;
        time = 0.0f;
        frameCount = 0;
    }
};

}  // namespace arena
