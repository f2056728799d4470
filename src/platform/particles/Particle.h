#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace arena {

/// One live particle as a renderer draws it. Position and velocity are in the owning system's
/// simulation space (world, or the system object's local space).
struct Particle {
    Vector3 position;
    Vector3 velocity;          // units per second
    float size = 1.0f;         // diameter, world units
    Color color = Color::white;
    float remainingLifetime = 0.0f;  // seconds; the particle goes when it reaches 0
    float startLifetime = 0.0f;      // seconds it was given when emitted
};

}  // namespace arena
