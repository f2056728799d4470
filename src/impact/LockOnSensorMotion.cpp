#include "impact/LockOnSensorMotion.h"

#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/effects/VertexMotionSensor.h"
#include "platform/math/Quaternion.h"

namespace arena {

namespace {

// The sensor deforms its object by scaling it against its rest scale, so a point of the resting surface
// goes where that scale change about the sensor's own origin and axes takes it.
Vector3 Deformed(const VertexMotionSensor &sensor, const Vector3 &point) {
    const Transform &t = sensor.transform();
    const Vector3 rest = sensor.restScale();
    const Vector3 now = t.localScale();
    Vector3 ratio = Vector3::one;
    for (int i = 0; i < 3; ++i)
        if (rest[i] != 0.0f) ratio[i] = now[i] / rest[i];
    const Quaternion rotation = t.rotation();
    const Vector3 local = Quaternion::Inverse(rotation) * (point - t.position());
    return t.position() + rotation * Vector3::Scale(local, ratio);
}

}  // namespace

void LockOnSensorMotion::Start() { m_initLocalPos = transform().localPosition(); }

void LockOnSensorMotion::LateUpdate() {
    const Transform *parent = transform().parent();
    // The parent's scale stays out of the resting place: the sensor's deformation supplies the stretch.
    const Vector3 resting = parent ? parent->position() + parent->rotation() * m_initLocalPos : m_initLocalPos;
    const VertexMotionSensor *sensor = m_sensor.Get();
    transform().SetPosition(sensor ? Deformed(*sensor, resting) : resting);
}

void LockOnSensorMotion::Describe(TypeInfo<LockOnSensorMotion> &t) {
    t.Field("m_sensor", &LockOnSensorMotion::m_sensor).Field("m_initLocalPos", &LockOnSensorMotion::m_initLocalPos);
}

ARENA_DESCRIBED(LockOnSensorMotion)

}  // namespace arena
