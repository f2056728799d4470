#include "platform/tween/ShakePath.h"

#include "platform/core/Random.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

#include <cmath>

namespace arena {

namespace {

constexpr float kTiny = 1e-4f;

Vector3 Perpendicular(const Vector3 &v) {
    const Vector3 other = std::fabs(v.x) < 0.9f ? Vector3::right : Vector3::up;
    return Vector3::Cross(v, other).normalized();
}

}  // namespace

void ShakePath::Reset(const Vector3 &strength, float duration, int vibrato, float randomness) {
    m_strength = strength;
    m_randomness = Mathf::Clamp(randomness, 0.0f, 180.0f);
    // At least one swing out and one back, or there is no shake at all.
    const float turns = static_cast<float>(Mathf::Max(vibrato, 1)) * Mathf::Max(duration, 0.0f);
    m_segments = Mathf::Max(2, Mathf::RoundToInt(turns));
    Restart();
}

void ShakePath::Restart() {
    m_segment = 0;
    m_direction = Vector3::zero;
    m_from = Vector3::zero;
    m_to = NextWaypoint();
}

Vector3 ShakePath::Sample(float progress) {
    const float position = Mathf::Clamp01(progress) * static_cast<float>(m_segments);
    const int segment = Mathf::Min(m_segments - 1, static_cast<int>(position));
    if (segment < m_segment) Restart();
    while (m_segment < segment) {
        ++m_segment;
        m_from = m_to;
        m_to = m_segment == m_segments - 1 ? Vector3::zero : NextWaypoint();
    }
    return Vector3::LerpUnclamped(m_from, m_to, position - static_cast<float>(segment));
}

Vector3 ShakePath::NextWaypoint() {
    Vector3 direction;
    if (m_direction == Vector3::zero) {
        // The first swing may go anywhere within the shaken axes.
        for (int attempt = 0; attempt < 8 && direction.sqrMagnitude() < kTiny; ++attempt)
            direction = Mask(
                Vector3(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)));
        if (direction.sqrMagnitude() < kTiny) direction = Mask(Vector3::one);
    } else {
        // Later swings head back the way they came, turned aside by up to `randomness` degrees.
        const Vector3 back = -m_direction;
        const Vector3 side = Perpendicular(back);
        const Vector3 axis = Quaternion::AngleAxis(Random::Range(0.0f, 360.0f), back) * side;
        direction = Mask(Quaternion::AngleAxis(Random::Range(-m_randomness, m_randomness), axis) * back);
        // Turned fully out of the shaken axes (only possible with one or two of them): go straight back.
        if (direction.sqrMagnitude() < kTiny) direction = back;
    }
    m_direction = direction.normalized();
    const float fade = static_cast<float>(m_segments - m_segment - 1) / static_cast<float>(m_segments - 1);
    return Vector3::Scale(m_direction, m_strength) * fade;
}

Vector3 ShakePath::Mask(const Vector3 &v) const {
    return {m_strength.x != 0.0f ? v.x : 0.0f, m_strength.y != 0.0f ? v.y : 0.0f, m_strength.z != 0.0f ? v.z : 0.0f};
}

}  // namespace arena
