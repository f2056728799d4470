#include "platform/physics/Joint.h"

#include "platform/core/SceneObject.h"
#include "platform/data/TypeInfo.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

namespace arena {

Joint::Joint() : m_feedback(std::make_unique<btJointFeedback>()) {}
Joint::~Joint() = default;

void Joint::Describe(TypeInfo<Joint> &t) {
    t.Field("connectedBody", &Joint::connectedBody)
        .Field("breakForce", &Joint::breakForce)
        .Field("breakTorque", &Joint::breakTorque)
        .Field("enableCollision", &Joint::enableCollision)
        .Check([](const Joint &j, ValidateContext &ctx) {
            const RigidBody *own = j.gameObject().GetComponent<RigidBody>();
            if (!own) ctx.Fault("", "a joint needs a RigidBody on its own object");
            if (own && j.connectedBody.Get() == own)
                ctx.Fault("connectedBody", "is the joint's own body; leave it empty to hold the body to the world");
            // The negated form also catches NaN, while infinity passes.
            if (!(j.breakForce >= 0.0f)) ctx.Fault("breakForce", "must be 0 or more (leave it out for unbreakable)");
            if (!(j.breakTorque >= 0.0f)) ctx.Fault("breakTorque", "must be 0 or more (leave it out for unbreakable)");
        });
}

void Joint::Measure(Vector3 &force, Vector3 &torque) const {
    force = torque = Vector3::zero;
    // Without a built constraint or a live own body the load reads as zero.
    if (!m_constraint || !m_builtOwn || !m_builtOwn->m_body) return;
    const btRigidBody &own = *m_builtOwn->m_body;
    force = BulletMath::FromBt(m_feedback->m_appliedForceBodyB);
    // Bullet places a body by its centre of mass, so the offset is subtracted before transforming
    // the anchor to world space. A force of 10 N acting 0.5 m sideways from that centre adds 5 N·m
    // there, which the subtraction below removes.
    const Vector3 anchor = BulletMath::FromBt(own.getCenterOfMassTransform() *
                                              BulletMath::ToBt(m_ownFramePosition - m_builtOwn->m_comOffset));
    // The solver reports the torque about the body's centre of mass; what the joint bears is about its anchor.
    torque = BulletMath::FromBt(m_feedback->m_appliedTorqueBodyB) -
             Vector3::Cross(anchor - BulletMath::FromBt(own.getCenterOfMassPosition()), force);
}

Vector3 Joint::currentForce() const {
    Vector3 f, t;
    Measure(f, t);
    return f;
}

Vector3 Joint::currentTorque() const {
    Vector3 f, t;
    Measure(f, t);
    return t;
}

void Joint::OnEnable() {
    // Clears what was remembered from an earlier enabling before Register can use it.
    m_hadConnectedBody = false;
    m_framesKnown = false;
    if (!m_broken) PhysicsWorld::Of(scene()).Register(*this);
}

void Joint::OnDisable() {
    if (m_world) m_world->Unregister(*this);
}

void Joint::OnDestroy() {
    if (m_world) m_world->Unregister(*this);
}

ARENA_DESCRIBED(Joint)

}  // namespace arena
