#pragma once

#include <climits>

namespace arena {

/// a + b, held at INT_MAX / INT_MIN instead of wrapping: a total that reaches the limit stays there.
constexpr int SaturatingAdd(int a, int b) {
    if (b > 0 && a > INT_MAX - b) return INT_MAX;
    if (b < 0 && a < INT_MIN - b) return INT_MIN;
    return a + b;
}

}  // namespace arena
