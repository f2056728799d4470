#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector3.h"

namespace arena {

class Transform;

/// Eases its camera after a target point plus an offset, never leaving a box.
class CameraFollow : public Component {
public:
    Ref<Transform> targetPoint;  // what the camera follows
    Vector3 offset;              // added to the target's position
    float speed = 1.0f;          // easing rate per second
    float minX = -1.8f, maxX = 1.8f;
    float minY = 1.5f, maxY = 3.3f;
    float minZ = -9.0f, maxZ = -3.0f;

    void LateUpdate() override;

    static void Describe(TypeInfo<CameraFollow> &t);
};

}  // namespace arena
