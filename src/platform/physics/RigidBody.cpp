#include "platform/physics/RigidBody.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsLimits.h"
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

namespace arena {

namespace {

// A zero scale axis leaves its component undivided instead of giving infinity or NaN: (2, 3, 4) by
// (2, 0, 4) gives (1, 3, 1).
Vector3 SafeDivide(const Vector3 &v, const Vector3 &s) {
    auto d = [](float a, float b) { return b == 0.0f ? a : a / b; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}

}  // namespace

bool RigidBody::Admit(const Vector3 &v, const char *what) const {
    if (PhysicsLimits::IsSoundPush(v)) return true;
    Log::ErrorOnce("physics|refused|" + DescribeForLog() + "|" + what,
                   DescribeForLog() + ": " + what + " (" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " +
                       std::to_string(v.z) + ") refused; it is not a number the world can simulate, the body keeps its motion");
    return false;
}

void RigidBody::Describe(TypeInfo<RigidBody> &t) {
    t.Field("mass", &RigidBody::mass, PhysicsLimits::kMass)
        .Field("drag", &RigidBody::drag, PhysicsLimits::kDrag)
        .Field("angularDrag", &RigidBody::angularDrag, PhysicsLimits::kDrag)
        .Field("useGravity", &RigidBody::useGravity)
        .Field("isKinematic", &RigidBody::isKinematic)
        .Field("freezeRotation", &RigidBody::freezeRotation)
        .Field("allowSleep", &RigidBody::allowSleep)
        .Check([](const RigidBody &b, ValidateContext &ctx) {
            if (!(b.mass > 0.0f)) ctx.Fault("mass", "must be more than 0 kg");
            if (!(b.drag >= 0.0f)) ctx.Fault("drag", "must be 0 or more");
            if (!(b.angularDrag >= 0.0f)) ctx.Fault("angularDrag", "must be 0 or more");
        });
}

void RigidBody::OnEnable() { PhysicsWorld::Of(scene()).Register(*this); }

void RigidBody::OnDisable() {
    if (m_world) m_world->Unregister(*this, true);
}

void RigidBody::OnDestroy() {
    if (m_world) m_world->Unregister(*this);
    if (m_spareWorld) m_spareWorld->DropSpare(*this);
}

// ---- motion ---------------------------------------------------------------------------------------

Vector3 RigidBody::velocity() const { return m_body ? BulletMath::FromBt(m_body->getLinearVelocity()) : m_velocity; }

void RigidBody::SetVelocity(const Vector3 &v) {
    if (!Admit(v, "velocity")) return;
    if (!m_body) {
        m_velocity = v;
        return;
    }
    m_body->setLinearVelocity(BulletMath::ToBt(v));
    m_body->activate();
}

Vector3 RigidBody::angularVelocity() const {
    return m_body ? BulletMath::FromBt(m_body->getAngularVelocity()) : m_angularVelocity;
}

void RigidBody::SetAngularVelocity(const Vector3 &w) {
    if (!Admit(w, "angular velocity")) return;
    if (!m_body) {
        m_angularVelocity = w;
        return;
    }
    m_body->setAngularVelocity(BulletMath::ToBt(w));
    m_body->activate();
}

Vector3 RigidBody::GetPointVelocity(const Vector3 &worldPoint) const {
    // Adds the spin's share, ω × r, with r measured from the centre of mass: ω = (0, 2, 0) and r =
    // (1, 0, 0) add (0, 0, -2).
    return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

// ---- centre of mass -------------------------------------------------------------------------------

Vector3 RigidBody::centerOfMass() const {
    // The automatic offset is in world units, so the scale is divided out to make it local: 1 at
    // scale 2 reads as 0.5.
    return m_hasCustomCom ? m_customCom : SafeDivide(m_comOffset, transform().lossyScale());
}

void RigidBody::SetCenterOfMass(const Vector3 &local) {
    if (!Admit(local, "centre of mass")) return;
    m_customCom = local;
    m_hasCustomCom = true;
    m_shapeDirty = true;
    if (m_world) m_world->m_dirty = true;
}

void RigidBody::ResetCenterOfMass() {
    m_hasCustomCom = false;
    m_shapeDirty = true;
    if (m_world) m_world->m_dirty = true;
}

Vector3 RigidBody::worldCenterOfMass() const {
    if (m_body) return BulletMath::FromBt(m_body->getCenterOfMassPosition());
    return transform().TransformPoint(centerOfMass());
}

// ---- forces ---------------------------------------------------------------------------------------

void RigidBody::AddForce(const Vector3 &force, ForceMode mode) {
    if (isKinematic || !Admit(force, "force")) return;
    switch (mode) {
        case ForceMode::Force: m_force += force; break;
        case ForceMode::Acceleration: m_acceleration += force; break;
        case ForceMode::Impulse: SetVelocity(velocity() + force / (mass > 0.0f ? mass : 1.0f)); break;
        case ForceMode::VelocityChange: SetVelocity(velocity() + force); break;
    }
}

void RigidBody::AddRelativeForce(const Vector3 &localForce, ForceMode mode) {
    AddForce(transform().rotation() * localForce, mode);
}

void RigidBody::AddTorque(const Vector3 &torque, ForceMode mode) {
    if (isKinematic || freezeRotation || !Admit(torque, "torque")) return;
    switch (mode) {
        case ForceMode::Force: m_torque += torque; break;
        case ForceMode::Acceleration: m_angularAcceleration += torque; break;
        case ForceMode::Impulse:
            if (m_body) {
                m_body->applyTorqueImpulse(BulletMath::ToBt(torque));
                m_body->activate();
            } else {
                m_torque += torque / PhysicsWorld::kStep;  // the inertia is not known yet: spread over the first step
            }
            break;
        case ForceMode::VelocityChange: SetAngularVelocity(angularVelocity() + torque); break;
    }
}

void RigidBody::AddRelativeTorque(const Vector3 &localTorque, ForceMode mode) {
    AddTorque(transform().rotation() * localTorque, mode);
}

void RigidBody::AddForceAtPosition(const Vector3 &force, const Vector3 &worldPoint, ForceMode mode) {
    if (isKinematic || !Admit(force, "force") || !Admit(worldPoint, "force position")) return;
    Vector3 f = force;
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f = force * mass;
    const ForceMode m = (mode == ForceMode::Acceleration || mode == ForceMode::Force) ? ForceMode::Force : ForceMode::Impulse;
    AddForce(f, m);
    AddTorque(Vector3::Cross(worldPoint - worldCenterOfMass(), f), m);
}

void RigidBody::AddExplosionForce(float force, const Vector3 &centre, float radius, float upwardsModifier, ForceMode mode) {
    const Vector3 com = worldCenterOfMass();
    const float distance = Vector3::Distance(com, centre);
    if (radius > 0.0f && distance > radius) return;
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // Lowering the centre tilts only the direction; distance and falloff use the real centre. At
    // distance 1 of radius 4 the falloff is 0.75, so a force of 100 pushes with 75.
    Vector3 dir = (com - (centre - Vector3::up * upwardsModifier)).normalized();
    // A body exactly on the lowered centre has no direction away from it, so it is pushed straight
    // up.
    if (dir.sqrMagnitude() == 0.0f) dir = Vector3::up;
    AddForce(dir * (force * falloff), mode);
}

// ---- placement and sleep --------------------------------------------------------------------------

void RigidBody::MovePosition(const Vector3 &position) {
    if (!PhysicsLimits::IsSoundPosition(position)) {
        Log::ErrorOnce("physics|refused|" + DescribeForLog() + "|move",
                       DescribeForLog() + ": MovePosition(" + std::to_string(position.x) + ", " + std::to_string(position.y) +
                           ", " + std::to_string(position.z) + ") refused; it is outside the world, the body stays");
        return;
    }
    m_movePosition = position;
    m_hasMovePosition = true;
}

void RigidBody::MoveRotation(const Quaternion &rotation) {
    if (!BulletMath::IsFinite(rotation)) {
        Log::ErrorOnce("physics|refused|" + DescribeForLog() + "|turn",
                       DescribeForLog() + ": MoveRotation with a rotation that is not a number refused");
        return;
    }
    m_moveRotation = rotation.normalized();
    m_hasMoveRotation = true;
}

void RigidBody::Sleep() {
    if (!m_body || isKinematic) return;
    m_body->setLinearVelocity(btVector3(0, 0, 0));
    m_body->setAngularVelocity(btVector3(0, 0, 0));
    // The forced variant is needed because setActivationState leaves a body in
    // DISABLE_DEACTIVATION unchanged.
    m_body->forceActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    if (!m_body) return;
    if (!allowSleep || isKinematic) m_body->forceActivationState(DISABLE_DEACTIVATION);
    else m_body->activate(true);
}

bool RigidBody::IsSleeping() const { return m_body && m_body->getActivationState() == ISLAND_SLEEPING; }

ARENA_DESCRIBED(RigidBody)

}  // namespace arena
