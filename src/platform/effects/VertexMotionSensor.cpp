#include "platform/effects/VertexMotionSensor.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/TypeInfo.h"
#include "platform/math/Mathf.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

namespace arena {

namespace {

constexpr float kMaxSubstep = 1.0f / 120.0f;  // s; keeps the explicit spring stable for stiff settings
constexpr float kRestLag = 1e-4f;             // m
constexpr float kRestSpeed = 1e-3f;           // m/s
constexpr float kAxisKick = 1e-3f;            // m/s: smaller velocity changes keep the old axis

}  // namespace

void VertexMotionSensor::Describe(TypeInfo<VertexMotionSensor> &t) {
    t.Field("stiffness", &VertexMotionSensor::stiffness)
        .Field("damping", &VertexMotionSensor::damping)
        .Field("intensity", &VertexMotionSensor::intensity)
        .Field("maxStretch", &VertexMotionSensor::maxStretch)
        .Check([](const VertexMotionSensor &s, ValidateContext &ctx) {
            if (s.stiffness <= 0.0f) ctx.Fault("stiffness", "must be above 0 (150 is a firm jelly)");
            if (s.damping < 0.0f) ctx.Fault("damping", "must not be negative");
            if (s.maxStretch < 0.0f || s.maxStretch >= 1.0f) ctx.Fault("maxStretch", "must be 0..0.99");
        });
}

RigidBody *VertexMotionSensor::Body() {
    if (RigidBody *b = m_body.Get()) return b;
    RigidBody *b = gameObject().GetComponentInParent<RigidBody>();
    if (b) m_body = Ref<RigidBody>(b);
    return b;
}

void VertexMotionSensor::OnEnable() {
    m_restScale = transform().localScale();
    Settle();
    m_haveVelocity = false;
}

void VertexMotionSensor::OnDisable() {
    if (!m_atRest) transform().SetLocalScale(m_restScale);
    Settle();
}

void VertexMotionSensor::Settle() {
    m_lag = m_lagVelocity = Vector3::zero;
    m_stretch = 0.0f;
    m_atRest = true;
}

void VertexMotionSensor::Update() {
    RigidBody *body = Body();
    if (!body) {
        if (m_warned) return;
        m_warned = true;  // once per sensor, and no string built every frame after
        Log::WarningOnce(DescribeForLog() + ".body", DescribeForLog() + ": needs a RigidBody on its object or a parent");
        return;
    }
    const Vector3 velocity = body->velocity();
    const Vector3 kick = m_haveVelocity ? velocity - m_lastVelocity : Vector3::zero;
    m_lastVelocity = velocity;
    m_haveVelocity = true;
    const float dt = Time::deltaTime;
    if (dt <= 0.0f) return;

    if (m_atRest) {
        if (kick.sqrMagnitude() < kRestSpeed * kRestSpeed) {
            m_restScale = transform().localScale();  // whoever rescaled the object at rest set a new rest size
            return;
        }
        m_restScale = transform().localScale();
        m_atRest = false;
    }

    // The jelly keeps going the way it went: a change of the body's velocity is the opposite change of
    // the lag's, which the spring then pulls back.
    m_lagVelocity -= kick;
    if (kick.sqrMagnitude() > kAxisKick * kAxisKick) m_axis = -kick.normalized();
    const int steps = std::max(1, static_cast<int>(std::ceil(dt / kMaxSubstep)));
    const float h = dt / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        m_lagVelocity += (m_lag * -stiffness - m_lagVelocity * damping) * h;
        m_lag += m_lagVelocity * h;
    }

    if (m_lag.sqrMagnitude() < kRestLag * kRestLag && m_lagVelocity.sqrMagnitude() < kRestSpeed * kRestSpeed &&
        kick.sqrMagnitude() < kRestSpeed * kRestSpeed) {
        Settle();
        transform().SetLocalScale(m_restScale);
        return;
    }
    m_stretch = std::clamp(Vector3::Dot(m_lag, m_axis) * intensity, -maxStretch, maxStretch);
    ApplyScale();
}

void VertexMotionSensor::ApplyScale() {
    // Stretch by s along the axis and shrink across it to keep the volume: the matrix
    // across·I + (along − across)·n nᵀ, of which a scale along the object's own axes keeps the diagonal.
    const float along = 1.0f + m_stretch;
    const float across = 1.0f / std::sqrt(along);
    const Vector3 n = transform().InverseTransformDirection(m_axis);
    Vector3 s;
    for (int i = 0; i < 3; ++i) s[i] = m_restScale[i] * (across + (along - across) * n[i] * n[i]);
    transform().SetLocalScale(s);
}

ARENA_DESCRIBED(VertexMotionSensor)

}  // namespace arena
