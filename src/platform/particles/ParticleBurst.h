#pragma once

#include "platform/data/TypeInfoFwd.h"

namespace arena {

/// A number of particles emitted at once at `time` into each cycle of the system, repeated
/// `cycles` times `interval` seconds apart. Repeats that fall past the duration do not fire.
struct ParticleBurst {
    float time = 0.0f;      // seconds into the cycle
    int count = 30;
    int cycles = 1;         // 1 = once a cycle
    float interval = 0.01f; // seconds between repeats

    static void Describe(TypeInfo<ParticleBurst> &t);
};

}  // namespace arena
