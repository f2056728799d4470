/*
 * Shared helpers for the math tests: a distance-based vector comparison, finiteness checks and
 * quaternion length.
 */
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace arena {

/// Looser comparisons than operator== for results of long float chains, with readable failures.
inline ::testing::AssertionResult VectorNear(const Vector3 &actual, const Vector3 &expected, float tolerance) {
    const float d = (actual - expected).magnitude();
    // A NaN distance fails this comparison, so broken vectors are reported as a mismatch.
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is " << d << " from " << expected;
}

inline bool IsFinite(const Vector3 &v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

inline bool IsFinite(const Quaternion &q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// A rotation quaternion should give 1, so this exposes drift from unit length.
inline float Length(const Quaternion &q) { return std::sqrt(Quaternion::Dot(q, q)); }

}  // namespace arena
