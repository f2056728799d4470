/*
 * Turns elapsed time into a number of particles to emit. Advance first uses up the start delay,
 * then cuts the rest of the step at cycle ends and adds what FromRate and FromBursts give for each
 * piece. Restart has to come first, since a finished clock returns 0.
 */
#include "platform/particles/EmissionClock.h"

#include <algorithm>
#include <cmath>

namespace arena {
namespace {
constexpr double kMinDuration = 1e-3;  // a zero duration would loop forever inside one frame
constexpr int kMaxCyclesPerAdvance = 10000;
constexpr double kEdge = 1e-9;  // float frame times summed in double land a hair off the cycle end
}  // namespace

void EmissionClock::Restart(float startDelay) {
    m_delayLeft = std::max(0.0f, startDelay);
    m_time = 0.0;
    m_rateCarry = 0.0;
    m_cycle = 0;
    m_finished = false;
}

int EmissionClock::Advance(double dt, const Settings &settings) {
    if (m_finished || dt <= 0.0) return 0;
    double left = dt;
    if (m_delayLeft > 0.0) {
        const double waited = std::min(m_delayLeft, left);
        m_delayLeft -= waited;
        left -= waited;
        if (m_delayLeft > kEdge) return 0;
        m_delayLeft = 0.0;
    }
    const double duration = std::max(kMinDuration, static_cast<double>(settings.duration));
    int count = 0;
    // With duration 1 and m_time 0.8, a step of 0.5 runs as 0.8..1 and then 0..0.3. The guard
    // bounds the work of a huge step; time left beyond it is dropped.
    for (int guard = 0; left > 0.0 && !m_finished && guard < kMaxCyclesPerAdvance; ++guard) {
        const double end = std::min(m_time + left, duration);
        count += FromRate(end - m_time, settings.rateOverTime) + FromBursts(m_time, end, settings.bursts);
        left -= end - m_time;
        m_time = end;
        if (m_time + kEdge >= duration) {
            if (settings.loop) {
                m_time = 0.0;
                ++m_cycle;
            } else {
                m_finished = true;
            }
        }
    }
    return count;
}

int EmissionClock::FromRate(double seconds, float rate) {
    if (rate <= 0.0f) return 0;
    m_rateCarry += seconds * static_cast<double>(rate);
    // At 10 a second, a step of 0.25 gives 2.5: 2 are emitted and 0.5 is carried, so the next such
    // step emits 3.
    const double whole = std::floor(m_rateCarry + kEdge);
    m_rateCarry = std::max(0.0, m_rateCarry - whole);
    return static_cast<int>(whole);
}

int EmissionClock::FromBursts(double from, double to, std::span<const ParticleBurst> bursts) {
    int count = 0;
    for (const ParticleBurst &b : bursts) {
        const int cycles = std::max(1, b.cycles);
        for (int k = 0; k < cycles; ++k) {
            const double at = static_cast<double>(b.time) + k * static_cast<double>(std::max(0.0f, b.interval));
            // Repeat times never go down, as the interval is clamped to 0 or more, so the first
            // one past the slice ends the search.
            if (at >= to) break;
            if (at >= from) count += std::max(0, b.count);
        }
    }
    return count;
}

}  // namespace arena
