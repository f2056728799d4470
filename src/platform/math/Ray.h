#pragma once

#include "platform/math/Vector3.h"

#include <ostream>

namespace arena {

/// A half-line from `origin` along a unit `direction`.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward;  // always unit length (or zero if built from a zero vector)

    constexpr Ray() = default;
    /// Normalises `direction`, so distances along the ray are world units.
    Ray(const Vector3 &origin, const Vector3 &direction) : origin(origin), direction(direction.normalized()) {}

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

inline std::ostream &operator<<(std::ostream &os, const Ray &r) {
    return os << "Ray(" << r.origin << " -> " << r.direction << ')';
}

}  // namespace arena
