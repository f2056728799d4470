#pragma once

#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

#include <ostream>

namespace arena {

/// An axis-aligned box, kept as centre and half size. Containment tests include the faces.
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size on each axis

    constexpr Bounds() = default;
    constexpr Bounds(const Vector3 &center, const Vector3 &size) : center(center), extents(size * 0.5f) {}

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr void SetSize(const Vector3 &size) { extents = size * 0.5f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }
    constexpr void SetMinMax(const Vector3 &min, const Vector3 &max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    constexpr bool Contains(const Vector3 &p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    /// Grows to include the point.
    constexpr void Encapsulate(const Vector3 &p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    constexpr void Encapsulate(const Bounds &b) {
        SetMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max()));
    }
    /// Adds `amount` to the size on every axis (half on each side).
    constexpr void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    constexpr void Expand(const Vector3 &amount) { extents += amount * 0.5f; }
    /// Touching boxes intersect.
    constexpr bool Intersects(const Bounds &b) const {
        const Vector3 aLo = min(), aHi = max(), bLo = b.min(), bHi = b.max();
        return aLo.x <= bHi.x && aHi.x >= bLo.x && aLo.y <= bHi.y && aHi.y >= bLo.y && aLo.z <= bHi.z &&
               aHi.z >= bLo.z;
    }
    /// Slab test. `distance` is where the ray enters the box (0 if it starts inside), 0 on a miss.
    bool IntersectRay(const Ray &ray, float &distance) const;
    bool IntersectRay(const Ray &ray) const {
        float d = 0.0f;
        return IntersectRay(ray, d);
    }
    /// The point of the box nearest p (p itself when inside).
    constexpr Vector3 ClosestPoint(const Vector3 &p) const { return Vector3::Min(Vector3::Max(p, min()), max()); }
    /// Squared distance from p to the box; 0 inside.
    constexpr float SqrDistance(const Vector3 &p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }
};

constexpr bool operator==(const Bounds &a, const Bounds &b) { return a.center == b.center && a.extents == b.extents; }
constexpr bool operator!=(const Bounds &a, const Bounds &b) { return !(a == b); }

inline std::ostream &operator<<(std::ostream &os, const Bounds &b) {
    return os << "Bounds(center " << b.center << ", extents " << b.extents << ')';
}

}  // namespace arena
