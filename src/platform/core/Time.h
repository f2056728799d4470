#pragma once

namespace arena {

/// Frame time, as the frame loop sets it. Game time runs at Scene::timeScale() of real time (slow
/// motion); what the player reads and touches (the UI's own animations, taps) uses the unscaled clock.
struct Time {
    static inline float deltaTime = 0.0f;       // seconds of game time in the current frame
    static inline float unscaledDeltaTime = 0.0f;  // real seconds of the current frame
    static inline float timeScale = 1.0f;       // game seconds per real second in this frame
    static inline float fixedDeltaTime = 0.02f; // seconds of one physics step
    static inline double timeAsDouble = 0.0;    // game time since the scene started, seconds
    static inline float time = 0.0f;            // the same, as a float
    static inline long long frameCount = 0;     // frames completed since the scene started

    static void Reset() {
        deltaTime = 0.0f;
        unscaledDeltaTime = 0.0f;
        timeScale = 1.0f;
        timeAsDouble = 0.0;
        time = 0.0f;
        frameCount = 0;
    }
};

}  // namespace arena
