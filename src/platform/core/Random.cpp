#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace arena {

std::mt19937 &Random::Engine() {
    static std::mt19937 engine{12345u};
    return engine;
}

void Random::InitState(std::uint32_t seed) { Engine().seed(seed); }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Our own reduction instead of uniform_int_distribution: the sequence must not depend on the
    // standard library's implementation, so recorded scripts replay the same everywhere.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    const std::uint64_t r = (static_cast<std::uint64_t>(Engine()()) * span) >> 32;
    return static_cast<int>(a + static_cast<std::int64_t>(r));
}

float Random::value() {
    // 24 random bits over 2^24 - 1, so 1.0 itself is reachable.
    return static_cast<float>(Engine()() >> 8) / 16777215.0f;
}

float Random::Range(float a, float b) {
    // a + (b - a) * 1 may round past b (Range(-0.3f, 0.9f) gives 0.90000004); callers rely on the ends.
    return std::clamp(a + (b - a) * value(), std::min(a, b), std::max(a, b));
}

Vector3 Random::onUnitSphere() {
    const float z = Range(-1.0f, 1.0f);
    const float angle = Range(0.0f, 6.2831853f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

Quaternion Random::rotation() {
    // Shoemake's method: uniform over the rotation group.
    const float u1 = value(), u2 = Range(0.0f, 6.2831853f), u3 = Range(0.0f, 6.2831853f);
    const float s1 = std::sqrt(1.0f - u1), s2 = std::sqrt(u1);
    Quaternion q;
    q.x = s1 * std::sin(u2);
    q.y = s1 * std::cos(u2);
    q.z = s2 * std::sin(u3);
    q.w = s2 * std::cos(u3);
    return q;
}

}  // namespace arena
