#pragma once

#include "platform/math/Vector3.h"

namespace arena {

/// Where one particle hit a collider this frame (world space).
struct ParticleCollisionEvent {
    Vector3 intersection;
    Vector3 normal;    // of the surface hit, unit length
    Vector3 velocity;  // of the particle as it arrived
};

}  // namespace arena
