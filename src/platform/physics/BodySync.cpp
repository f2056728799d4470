#include "platform/physics/BodySync.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsLimits.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <string>

namespace arena {

namespace {

constexpr float kMaxSpeedSquared = PhysicsWorld::kMaxSpeed * PhysicsWorld::kMaxSpeed;

// A zero scale component leaves its value undivided instead of giving infinity: (6, 4, 5) by (2,
// 0, 1) gives (3, 4, 5).
Vector3 SafeDivide(const Vector3 &v, const Vector3 &s) {
    auto d = [](float a, float b) { return b == 0.0f ? a : a / b; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}

// A transform's world pose by composing the local poses up the chain: the same points as the
// engine's matrices, without building and inverting them for every body every step.
void WorldPose(const Transform &t, Vector3 &p, Quaternion &r, Vector3 &s) {
    p = t.localPosition();
    r = t.localRotation();
    s = t.localScale();
    // Each ancestor scales, then turns, then shifts: local x 1 under an unrotated parent at x 10
    // with scale 2 lands at 12.
    for (const Transform *a = t.parent(); a; a = a->parent()) {
        p = a->localPosition() + a->localRotation() * Vector3::Scale(a->localScale(), p);
        r = a->localRotation() * r;
        s = Vector3::Scale(a->localScale(), s);
    }
}

void SetWorldPose(Transform &t, const Vector3 &p, const Quaternion &r) {
    const Transform *parent = t.parent();
    if (!parent) {
        t.SetLocalPosition(p);
        t.SetLocalRotation(r);
        return;
    }
    Vector3 pp, ps;
    Quaternion pr;
    WorldPose(*parent, pp, pr, ps);
    // Undoes the parent's shift, turn and scale in reverse order, so world x 12 under that parent
    // becomes (12 - 10) / 2 = 1. The product of several rotations drifts from unit length, hence
    // the normalizing.
    const Quaternion inv = Quaternion::Inverse(pr.normalized());
    t.SetLocalPosition(SafeDivide(inv * (p - pp), ps));
    t.SetLocalRotation(inv * r);
}

btTransform Offset(const Vector3 &v) { return btTransform(btQuaternion::getIdentity(), BulletMath::ToBt(v)); }

}  // namespace

void BodySync::BeforeStep(RigidBody &b) {
    btRigidBody &rb = *b.m_body;
    Transform &t = b.transform();
    // Compared as the step began (the settings pass); no transform is written between the two.
    const bool moved = b.m_stepChange != TransformWatch::kNone;
    if (moved || b.m_hasMovePosition || b.m_hasMoveRotation) {
        const Vector3 p = b.m_hasMovePosition ? b.m_movePosition : t.position();
        const Quaternion r = (b.m_hasMoveRotation ? b.m_moveRotation : t.rotation()).normalized();
        if (!PhysicsLimits::IsSoundPosition(p) || !BulletMath::IsFinite(r)) {
            b.m_hasMovePosition = b.m_hasMoveRotation = false;
            StopRunaway(b, "was moved outside the world or to a position that is not a number");
        } else {
            const btTransform pose = BulletMath::ToBt(p, r) * Offset(b.m_comOffset);
            rb.setWorldTransform(pose);
            // Kinematic bodies keep their previous pose there: Bullet takes their velocity from the difference.
            if (!b.isKinematic) {
                rb.setInterpolationWorldTransform(pose);
                rb.activate(true);
                b.m_hasMovePosition = b.m_hasMoveRotation = false;
            }
            if (moved) b.m_watch.Capture(t, nullptr);
        }
    }
    if (b.isKinematic) {
        b.m_stepStartVelocity = BulletMath::FromBt(rb.getLinearVelocity());
        return;
    }
    const bool pushed = b.m_force.sqrMagnitude() > 0.0f || b.m_torque.sqrMagnitude() > 0.0f ||
                        b.m_acceleration.sqrMagnitude() > 0.0f || b.m_angularAcceleration.sqrMagnitude() > 0.0f;
    if (pushed) {
        rb.applyCentralForce(BulletMath::ToBt(b.m_force));
        rb.applyTorque(BulletMath::ToBt(b.m_torque));
        rb.setLinearVelocity(rb.getLinearVelocity() + BulletMath::ToBt(b.m_acceleration * PhysicsWorld::kStep));
        if (!b.freezeRotation)
            rb.setAngularVelocity(rb.getAngularVelocity() + BulletMath::ToBt(b.m_angularAcceleration * PhysicsWorld::kStep));
        b.m_force = b.m_torque = b.m_acceleration = b.m_angularAcceleration = Vector3::zero;
        rb.activate();
    }
    // Caught before the step, a NaN set by code never reaches the broad phase.
    const btVector3 &v = rb.getLinearVelocity();
    const btVector3 &w = rb.getAngularVelocity();
    if (!std::isfinite(v.x() + v.y() + v.z() + w.x() + w.y() + w.z())) StopRunaway(b, "velocity is not a number");
    else if (v.length2() > kMaxSpeedSquared) StopRunaway(b, "speed is over 1000 m/s");
    b.m_stepStartVelocity = BulletMath::FromBt(rb.getLinearVelocity());
}

void BodySync::AfterStep(RigidBody &b, btCollisionWorld &world) {
    btRigidBody &rb = *b.m_body;
    if (b.isKinematic) {
        if (b.m_hasMovePosition || b.m_hasMoveRotation) {
            WriteBack(b);
            b.m_hasMovePosition = b.m_hasMoveRotation = false;
        }
        if (!b.m_triggers.empty()) MoveTriggers(b, world);
        return;
    }
    if (!rb.isActive()) {
        // Asleep, but a body above it in the hierarchy may have carried its transform away.
        if (b.m_depth > 0 && b.m_watch.Compare(b.transform(), nullptr) != TransformWatch::kNone) WriteBack(b);
        return;
    }
    const btTransform &pose = rb.getWorldTransform();
    const btVector3 &v = rb.getLinearVelocity();
    const btVector3 &w = rb.getAngularVelocity();
    const btQuaternion q = pose.getRotation();
    const btVector3 &o = pose.getOrigin();
    if (!std::isfinite(o.x() + o.y() + o.z() + q.x() + q.y() + q.z() + q.w() + v.x() + v.y() + v.z() + w.x() + w.y() +
                       w.z())) {
        StopRunaway(b, "position or velocity became not a number");
        return;
    }
    if (v.length2() > kMaxSpeedSquared) {
        StopRunaway(b, "speed went over 1000 m/s");
        return;
    }
    if (!PhysicsLimits::IsSoundPosition(BulletMath::FromBt(o))) {
        StopRunaway(b, "left the world");
        return;
    }
    b.m_soundPosition = BulletMath::FromBt(o);
    b.m_soundRotation = BulletMath::FromBt(q);
    WriteBack(b);
    if (!b.m_triggers.empty()) MoveTriggers(b, world);
}

void BodySync::WriteBack(RigidBody &b) {
    Transform &t = b.transform();
    if (b.isKinematic) {
        // A kinematic body's pose is the one it was sent to.
        const Vector3 p = b.m_hasMovePosition ? b.m_movePosition : t.position();
        const Quaternion r = b.m_hasMoveRotation ? b.m_moveRotation : t.rotation();
        SetWorldPose(t, p, r);
    } else {
        const btTransform &pose = b.m_body->getWorldTransform();
        const Quaternion r = BulletMath::FromBt(pose.getRotation());
        SetWorldPose(t, BulletMath::FromBt(pose.getOrigin()) - r * b.m_comOffset, r);
    }
    // Marks the body's own write as known, so the next BeforeStep does not take it for a move by
    // code.
    b.m_watch.Capture(t, nullptr);
}

void BodySync::StopRunaway(RigidBody &b, const char *what) {
    btRigidBody &rb = *b.m_body;
    const btTransform sound = BulletMath::ToBt(b.m_soundPosition, b.m_soundRotation);
    rb.setWorldTransform(sound);
    rb.setInterpolationWorldTransform(sound);
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.clearForces();
    // Pushes still waiting are dropped too, otherwise they would set the stopped body going again
    // at the next step.
    b.m_force = b.m_torque = b.m_acceleration = b.m_angularAcceleration = Vector3::zero;
    const std::string path = b.gameObject().path();
    Log::ErrorOnce("physics|runaway|" + path, path + " RigidBody: " + what +
                                                  "; the body was stopped and put back where it last was sound");
    if (!b.isKinematic) WriteBack(b);
}

void BodySync::MoveTriggers(RigidBody &b, btCollisionWorld &world) {
    const btTransform &pose = b.m_body->getWorldTransform();
    const Quaternion r = BulletMath::FromBt(pose.getRotation());
    // m_relativePosition is measured from the body's transform position, not its centre of mass,
    // so the offset comes off first.
    const Vector3 p = BulletMath::FromBt(pose.getOrigin()) - r * b.m_comOffset;
    for (Collider *c : b.m_triggers) {
        if (!c->m_object) continue;
        c->m_object->setWorldTransform(BulletMath::ToBt(p + r * c->m_relativePosition, r * c->m_relativeRotation));
        // The broad phase keeps the old bounds until told, and would look for overlaps where the
        // trigger used to be.
        world.updateSingleAabb(c->m_object);
    }
}

}  // namespace arena
