#pragma once

#include "platform/math/Vector3.h"

namespace arena {

/// The random zig-zag a shake follows: offsets from the rest pose that flip direction `vibrato` times
/// a second, each smaller than the one before, ending on zero. Waypoints are drawn from Random one at a
/// time as the shake reaches them, so a seeded run repeats and nothing is allocated while it plays.
class ShakePath {
public:
    /// Starts a new shake (a fresh random path); the offset is zero at progress 0.
    void Reset(const Vector3 &strength, float duration, int vibrato, float randomness);
    /// Offset at `progress` (0..1). Progress normally only grows; going back restarts the path.
    Vector3 Sample(float progress);

private:
    void Restart();
    Vector3 NextWaypoint();
    Vector3 Mask(const Vector3 &v) const;

    Vector3 m_strength;           // per-axis amplitude of the first swing
    float m_randomness = 90.0f;   // degrees a swing may stray from the reverse of the last one
    int m_segments = 2;           // straight pieces between waypoints; the last one returns to zero
    int m_segment = 0;            // the piece m_from..m_to spans
    Vector3 m_from;
    Vector3 m_to;
    Vector3 m_direction;          // unit direction of the latest waypoint (in the shaken axes only)
};

}  // namespace arena
