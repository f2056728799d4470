#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <random>

namespace arena {

/// The engine's one generator. Seeded by `--seed` and by tests, so a run repeats exactly.
class Random {
public:
    static void InitState(std::uint32_t seed);

    /// a .. b-1; returns a when b <= a.
    static int Range(int a, int b);
    /// a .. b with both ends possible (order of a and b does not matter).
    static float Range(float a, float b);
    /// 0 .. 1 inclusive.
    static float value();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();

private:
    static std::mt19937 &Engine();
};

}  // namespace arena
