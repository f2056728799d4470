#pragma once

#include "platform/particles/ParticleBurst.h"

#include <span>

namespace arena {

/// The playback time of a system: the start delay, the cycles of `duration` seconds, and how many
/// particles the rate and the bursts ask for in each slice of time. Slices are half-open, so a burst
/// at the edge between two frames fires in exactly one of them.
class EmissionClock {
public:
    struct Settings {
        float duration = 5.0f;
        bool loop = true;
        float rateOverTime = 0.0f;
        std::span<const ParticleBurst> bursts;
    };

    /// Back to the start of the first cycle, waiting `startDelay` seconds first.
    void Restart(float startDelay);
    /// Ends emission at once (Stop).
    void Halt() { m_finished = true; }
    /// Moves on by `dt` seconds; returns how many particles to emit for that time.
    int Advance(double dt, const Settings &settings);

    bool finished() const { return m_finished; }
    bool delaying() const { return m_delayLeft > 0.0; }
    /// Seconds into the current cycle.
    double time() const { return m_time; }
    int cycle() const { return m_cycle; }

private:
    int FromRate(double seconds, float rate);
    static int FromBursts(double from, double to, std::span<const ParticleBurst> bursts);

    double m_delayLeft = 0.0;
    double m_time = 0.0;
    double m_rateCarry = 0.0;  // fraction of a particle owed by the rate
    int m_cycle = 0;
    bool m_finished = true;  // a clock that was never started emits nothing
};

}  // namespace arena
