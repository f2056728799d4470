/*
 * Tests a ray against a box by narrowing, axis by axis, the stretch of the ray that lies between
 * both faces; a hit needs some of it left at or ahead of the origin.
 */
#include "platform/math/Bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace arena {

bool Bounds::IntersectRay(const Ray &ray, float &distance) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis];
        const float d = ray.direction[axis];
        if (std::fabs(d) < 1e-8f) {
            // Parallel to this slab: it either always or never lies between the faces.
            if (o < lo[axis] || o > hi[axis]) {
                distance = 0.0f;
                return false;
            }
            continue;
        }
        // Faces at -1 and 1 seen from 3 with direction -1 give 4 and 2, swapped to enter at 2 and
        // leave at 4.
        float t0 = (lo[axis] - o) / d;
        float t1 = (hi[axis] - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
        if (tNear > tFar || tFar < 0.0f) {
            distance = 0.0f;
            return false;
        }
    }
    // Negative when the ray starts inside.
    distance = std::max(tNear, 0.0f);
    return true;
}

}  // namespace arena
