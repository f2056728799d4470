/*
 * Copies vectors, quaternions and poses component by component between the engine's types and
 * Bullet's, and tests them for NaN and infinity.
 */
#include "platform/physics/BulletMath.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <cmath>

namespace arena {

btVector3 BulletMath::ToBt(const Vector3 &v) { return btVector3(v.x, v.y, v.z); }
btQuaternion BulletMath::ToBt(const Quaternion &q) { return btQuaternion(q.x, q.y, q.z, q.w); }
// btTransform takes the rotation first and stores it as a matrix, so a quaternion read back may
// have all signs flipped while meaning the same rotation.
btTransform BulletMath::ToBt(const Vector3 &position, const Quaternion &rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}
Vector3 BulletMath::FromBt(const btVector3 &v) { return {v.x(), v.y(), v.z()}; }
Quaternion BulletMath::FromBt(const btQuaternion &q) { return {q.x(), q.y(), q.z(), q.w()}; }

bool BulletMath::IsFinite(const Vector3 &v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool BulletMath::IsFinite(const Quaternion &q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace arena
