#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace arena {

class RigidBody;
template <class T>
class TypeInfo;

/// Makes a jelly item wobble: the mesh lags behind its body's changes of velocity on a damped spring and
/// shows the lag as squash and stretch of this object's scale along it, settling back to the rest scale
/// once the body moves steadily or lies still. The body is on this object or a parent.
/// - The scale is the wobble's to set while it moves; code that rescales the object does so at rest.
/// - A collider on this object is scaled with it, so the physics shape wobbles too.
class VertexMotionSensor : public Component {
public:
    float stiffness = 150.0f;  // 1/s²: how hard the lag is pulled back (higher: faster, smaller wobble)
    float damping = 8.0f;      // 1/s: how quickly the wobble dies out
    float intensity = 1.0f;    // stretch per metre of lag (0.2 = 20 % longer for 0.2 m)
    float maxStretch = 0.5f;   // largest stretch or squash, as a fraction of the rest size

    static void Describe(TypeInfo<VertexMotionSensor> &t);

    /// The spring's offset behind the body now (m, world).
    Vector3 lag() const { return m_lag; }
    /// The stretch along the lag now: above 0 longer, below 0 squashed.
    float stretch() const { return m_stretch; }
    bool atRest() const { return m_atRest; }
    Vector3 restScale() const { return m_restScale; }

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    RigidBody *Body();
    void Settle();
    void ApplyScale();

    Ref<RigidBody> m_body;
    Vector3 m_restScale = Vector3::one;
    Vector3 m_lag;               // m, world
    Vector3 m_lagVelocity;       // m/s
    Vector3 m_axis = Vector3::up;  // unit, world: the direction of the last kick
    Vector3 m_lastVelocity;      // the body's, at the last Update
    float m_stretch = 0.0f;
    bool m_atRest = true;
    bool m_haveVelocity = false;
    bool m_warned = false;       // about a missing body
};

}  // namespace arena
