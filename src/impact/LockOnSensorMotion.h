#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/data/TypeInfoFwd.h"
#include "platform/math/Vector3.h"

namespace arena {

class VertexMotionSensor;

/// Keeps a decoration riding on a wobbling jelly surface: each frame after animation it goes to where
/// the jelly's squash and stretch carries its resting place.
class LockOnSensorMotion : public Component {
public:
    Ref<VertexMotionSensor> m_sensor;  // the jelly's wobble; empty: the resting place, undeformed
    Vector3 m_initLocalPos;            // remembered at start

    void Start() override;
    void LateUpdate() override;

    static void Describe(TypeInfo<LockOnSensorMotion> &t);
};

}  // namespace arena
