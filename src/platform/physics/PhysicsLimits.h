#pragma once

#include "platform/data/TypeDescriptor.h"
#include "platform/math/Vector3.h"

#include <cmath>

namespace arena {

/// What the physics world can simulate in single precision. Scene data is held to these ranges when it
/// loads; at run time the world refuses, at its door, values it could not simulate (the Is... below).
namespace PhysicsLimits {

inline constexpr FieldRange kMass{0.0, 1e6};         // kg; more than 0 is checked on its own
inline constexpr FieldRange kDrag{0.0, 1e4};         // 1/s
inline constexpr FieldRange kSize{0.0, 1e4};         // m: box sides, radii, heights
inline constexpr FieldRange kOffset{-1e4, 1e4};      // m: centres and anchors in a body's own space
inline constexpr FieldRange kMaterial{0.0, 1e3};     // friction and bounciness factors

inline constexpr float kMaxCoordinate = 1e6f;  // m from the origin: beyond it a body has left the world
inline constexpr float kMaxPush = 1e12f;       // N, N·s, m/s or m/s² in one call: more is a fault, not a push

inline bool IsFinite(const Vector3 &v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
/// A place a body may be put: finite and inside the world.
inline bool IsSoundPosition(const Vector3 &p) {
    return IsFinite(p) && std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate &&
           std::fabs(p.z) <= kMaxCoordinate;
}
/// A velocity, force or torque a body may be given.
inline bool IsSoundPush(const Vector3 &v) {
    return IsFinite(v) && std::fabs(v.x) <= kMaxPush && std::fabs(v.y) <= kMaxPush && std::fabs(v.z) <= kMaxPush;
}
inline bool IsSoundMass(float kg) { return std::isfinite(kg) && kg > 0.0f && kg <= static_cast<float>(kMass.max); }
inline bool IsSoundSize(float m) { return std::isfinite(m) && m <= static_cast<float>(kSize.max); }

}  // namespace PhysicsLimits

}  // namespace arena
