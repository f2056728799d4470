#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

class btVector3;
class btQuaternion;
class btTransform;

namespace arena {

/// Conversions between the engine's math types and Bullet's. Both use the same component order and
/// the same rotation formulas, so values pass through unchanged (no axis flips).
struct BulletMath {
    static btVector3 ToBt(const Vector3 &v);
    static btQuaternion ToBt(const Quaternion &q);
    static btTransform ToBt(const Vector3 &position, const Quaternion &rotation);
    static Vector3 FromBt(const btVector3 &v);
    static Quaternion FromBt(const btQuaternion &q);
    /// A pose in the world that is finite in every component (what a body may be put at).
    static bool IsFinite(const Vector3 &v);
    static bool IsFinite(const Quaternion &q);
};

}  // namespace arena
