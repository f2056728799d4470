#pragma once

#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

#include <cmath>

namespace arena {

/// An infinite plane: the points p with Dot(normal, p) + distance == 0; `normal` is unit length.
struct Plane {
    Vector3 normal = Vector3::up;
    float distance = 0.0f;  // signed distance of the origin from the plane, along -normal

    constexpr Plane() = default;
    /// The plane through `point` facing `normal`.
    Plane(const Vector3 &normal, const Vector3 &point)
        : normal(normal.normalized()), distance(-Vector3::Dot(this->normal, point)) {}
    Plane(const Vector3 &normal, float distance) : normal(normal.normalized()), distance(distance) {}
    /// The plane through three points; clockwise as seen from the front (left-handed winding).
    Plane(const Vector3 &a, const Vector3 &b, const Vector3 &c) : Plane(Vector3::Cross(b - a, c - a), a) {}

    /// Positive on the side the normal points to.
    constexpr float GetDistanceToPoint(const Vector3 &p) const { return Vector3::Dot(normal, p) + distance; }
    constexpr bool GetSide(const Vector3 &p) const { return GetDistanceToPoint(p) > 0.0f; }
    constexpr bool SameSide(const Vector3 &a, const Vector3 &b) const { return GetSide(a) == GetSide(b); }
    constexpr Vector3 ClosestPointOnPlane(const Vector3 &p) const { return p - normal * GetDistanceToPoint(p); }
    constexpr Plane flipped() const { return Plane(-normal, -distance, 0); }
    void Flip() { *this = flipped(); }

    /// Whether the ray meets the plane in front of its origin; `enter` is the distance along the ray.
    /// A parallel ray gives false and enter 0 (GetPoint(enter) is the origin); a plane behind the
    /// origin gives false and the negative distance.
    bool Raycast(const Ray &ray, float &enter) const {
        const float along = Vector3::Dot(ray.direction, normal);
        const float toPlane = -GetDistanceToPoint(ray.origin);
        if (std::fabs(along) < 1e-6f) {
            enter = 0.0f;
            return false;
        }
        enter = toPlane / along;
        return enter > 0.0f;
    }

private:
    // Already unit normal: skips the normalisation of the public constructors.
    constexpr Plane(const Vector3 &unitNormal, float distance, int) : normal(unitNormal), distance(distance) {}
};

}  // namespace arena
