#pragma once

#include "platform/data/EnumEntry.h"
#include "platform/math/Vector2.h"

#include <span>

namespace arena {

/// Where text sits in its rect: upper/middle/lower times left/center/right.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

inline std::span<const EnumEntry> EnumEntries(TextAnchor *) {
    static const EnumEntry e[] = {{"UpperLeft", 0},   {"UpperCenter", 1},  {"UpperRight", 2},
                                  {"MiddleLeft", 3},  {"MiddleCenter", 4}, {"MiddleRight", 5},
                                  {"LowerLeft", 6},   {"LowerCenter", 7},  {"LowerRight", 8}};
    return e;
}

/// The anchor as fractions of the rect: x 0 left .. 1 right, y 0 bottom .. 1 top.
constexpr Vector2 AnchorFraction(TextAnchor a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

}  // namespace arena
